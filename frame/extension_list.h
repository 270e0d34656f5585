// The phone's association list, 0:\Zbin\etc\extension.cfg: 8-bit text with CR LF line ends, a
// section "[ext]" per extension followed by RUN=, SMALL=, BIG=, ALTRUN= lines; ";" starts a
// comment. The resident association loader reads it when it starts. Both extension tools write
// it, so what makes a line and how an append fails is kept here once.
#pragma once

#include "frame.h"

#define EXTENSION_CFG "0:\\Zbin\\etc\\extension.cfg"
#define ASSOCIATION_LOADER "0:\\Zbin\\Daemons\\Vara.elf"

// What an append did.
#define APPEND_OK 0
#define APPEND_NOT_OPENED 1   // the file could not be opened for appending (it is not created)
#define APPEND_NOT_WRITTEN 2  // the write came short: the file is cut back to its old length
#define APPEND_NOT_CLOSED 3   // the close reported an error

// 1 when the text can stand in a line of the list: no control character; as an extension also
// not empty and without "]", which would end its header early.
int ListValueOk(const char* text);
int ExtensionNameOk(const char* ext);

// Appends `len` bytes of `text` to the list, all or nothing.
int AppendToList(const char* text, int len);
