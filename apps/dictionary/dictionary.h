// dictionary: a Czech-English word lookup in an input dialog, over a 7z word list beside the
// program.
#pragma once

#include "frame/frame.h"
#include "sevenzip.h"

#define PARTS 5
// Longest answer kept: what the answer item holds.
#define ANSWER_SIZE 256

// The unpacked part in use: zero-terminated 8-bit strings, a word and its translation in turn.
extern unsigned char* dict;
extern int dict_size;
extern int loaded_dict;  // index of the part in dict, -1 when none
extern WSHDR* ews;       // scratch for the dialog's items

// The part that holds words beginning with this byte.
int PartOf(unsigned char first);
// Makes part `index` the one in dict; on failure none is loaded, and the next call tries again.
void LoadDict(int index);
// Copies into answer (ANSWER_SIZE + 1 bytes) the string that follows the first string of dict
// equal to word; a single space when there is none.
void FindAnswer(const char* word, char* answer);

int create_ed(void);
