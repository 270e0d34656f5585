// Lockara: hides a file's content behind a numeric code of up to nine digits. A ".plk" file is
// coded into ".psk" (pictures, 3GP), ".psa" (archives) or ".pst" (anything else); a coded file is
// decoded into a name chosen from its content. The input file is never changed; the output goes
// beside it through the safe replace, so a failure loses nothing.
//
// The coding is a XOR with the typed digits as characters: it hides nothing from anyone who
// tries, and stays so because coded files move between phones.
#pragma once

#include "frame/frame.h"
#include "settings.h"

#define FILE_SIZE 350000
#define FILENAME_SIZE 1000
#define CODE_DIGITS 9

// States (rezh).
#define REZH_NAME_ERROR 0
#define REZH_CODE 1
#define REZH_DECODE 2
#define REZH_SAVED 3
#define REZH_DECODED 4
#define REZH_DELETED 5
#define REZH_UNREADABLE 6  // the file could not be read whole; closes on a key, like state 0

// Content kinds (rzs).
#define KIND_OTHER 0
#define KIND_GIF 1
#define KIND_PNG 2
#define KIND_JPEG 3
#define KIND_BMP 4
#define KIND_RAR 5
#define KIND_ZIP 6
#define KIND_7Z 7
#define KIND_3GP 8

extern char file[FILE_SIZE];
extern unsigned int file_size;  // bytes read into `file`
extern char filename[FILENAME_SIZE];
extern int len2;
extern int rzs;
extern int rezh;
extern char parol[CODE_DIGITS + 1];
extern char parol2[CODE_DIGITS + 1];
extern int psch;

// State from the end of `filename`: REZH_CODE, REZH_DECODE or REZH_NAME_ERROR.
int rezhim(void);
// Kind of the content read.
void tip(void);
void pass(int digit);
void pass2(void);
// XORs `file` with the typed code (both directions).
void xor_code(void);
// Codes or decodes `file` in place and rewrites the extension of `filename`.
void kod(void);
// Reads `path` into `file`: null, or the state text saying why it could not.
const char* readfile(const char* path);
// Writes `file` to `path` through the safe replace: SAFE_OK or the step that failed.
int writefile(const char* path);
