// Suffixa: the extensions of the association list in a menu, with removal, an edit form and a
// form for a new extension. The list is read again after every change, so the menu always shows
// what the file holds; every rewrite goes through the safe replace.
#pragma once

#include "frame/extension_list.h"

#define MAX_SECTIONS 128
#define FIELD_SIZE 128  // 127 characters and a zero
#define FIELD_COUNT 5

// The fields of a section, in the order of the form.
#define F_EXT 0
#define F_RUN 1
#define F_SMALL 2
#define F_BIG 3
#define F_ALTRUN 4

struct EXT_SECTION {
  char field[FIELD_COUNT][FIELD_SIZE];
  int too_long;  // some value in the file is longer than a field: listed, never edited
};

extern EXT_SECTION sections[MAX_SECTIONS];
extern int sections_count;

// Reads the list into `sections`; messages for what could not be read.
void load_data(void);
// The whole list in a fresh block with a zero after it (mfree it), `size` its length; null, with
// the reason in `why`, when it cannot be read.
char* ReadList(int* size, const char** why);

// File updates; each says what it did in a message. 1 when the file changed.
int Save_new_ext(const EXT_SECTION* s);
int Save_ext(const char* old_ext, const EXT_SECTION* s);
int del_ext(const char* ext);
void update_vara(void);

// The forms: a new extension, or the section at `index`.
void OpenNewForm(void);
void OpenEditForm(int index);
// The menu shows the list as it is now.
void RefreshMenu(void);
// The menu, made at the CSM's start: its GUI id, 0 when it could not be made; and the forms'
// strings freed at its close.
int CreateExtensionMenu(void);
void FreeForms(void);
