// The output path: the archive path without its extension, a backslash, then the entry name.
#pragma once

#define FILENAME_SIZE 256

extern char filename[FILENAME_SIZE];
extern char* NameArea;  // where entry names go, right after the backslash
extern int NameRoom;    // bytes an entry name may take, its terminating zero not counted

// Cuts the archive path at its last '.', creates that folder and sets NameArea; false when no
// folder can be named so (no '.', a last path part left empty or made of dots only, or a path
// too long).
bool SetOutputFolder(const char* archive);
// Refuses names that could lead outside the output folder: empty ones, those starting with a
// separator, those naming a drive, and those with a ".." part ('\' and '/' both separate).
bool SafeName(const char* name);
// Creates every folder on the way to the entry's file.
void prepname(void);
