// Matching typed digits against names and numbers as keypad keys, the sort order, and the 8-bit
// form of a character.
#include "dialwell.h"

// The key of each character below 0x180, sixteen a row; later characters have none.
#define KEYED_CHARS 0x180
static const char kKeys[KEYED_CHARS + 1] =
    "1111111111111111"
    "1111111111111111"
    "10001**0***0000*"
    "012345678900***0"
    "0222333444555666"
    "777788899991*110"
    "1222333444555666"
    "77778889999111*1"
    "1111111111111111"
    "1111111111111111"
    "1111111131111111"
    "1111111131111111"
    "2222222233334444"
    "3666666*68888999"
    "2222222233334444"
    "3666666*68888999"
    "2222222222222223"
    "3333333333333444"
    "4444444444444444"
    "4444455555555555"
    "5555666666666666"
    "6666677777777777"
    "7778888888888888"
    "8888899999999999";
static_assert(sizeof kKeys == KEYED_CHARS + 1, "sixteen keys for each of 24 rows");

#define MARK_CHAR 0xE006

static int KeyOf(int c) { return c < KEYED_CHARS ? kKeys[c] : -1; }

int char16to8(int c) {
  if (c < 0x400) return c;
  switch (c) {
    case 0x401: return 0xA8;
    case 0x404: return 0xAA;
    case 0x406: return 0xB2;
    case 0x451: return 0xB8;
    case 0x454: return 0xBA;
    case 0x456: return 0xB3;
    case 0x457: return 0xBF;
  }
  if (c >= 0x410 && c <= 0x44F) return c - 0x350;
  return c - 0x400;
}

static int SortValue(int c) {
  int v = char16to8(c);
  return v & 0x40 ? v & 0xDF : v;
}

int wstrcmp_nocase(const WSHDR* a, const WSHDR* b) {
  int la = wstrlen(a), lb = wstrlen(b);
  for (int i = 1; i <= la && i <= lb; ++i) {
    int d = SortValue(a->wsbody[i]) - SortValue(b->wsbody[i]);
    if (d) return d;
  }
  return la - lb;
}

// The three units that set the pen, inserted at `at`: U+E006, R×256+G, B×256+A.
static void InsertColour(WSHDR* text, int at, const char* colour) {
  auto byte = [colour](int i) { return int(static_cast<unsigned char>(colour[i])); };
  wsInsertChar(text, byte(2) * 256 + byte(3), at);
  wsInsertChar(text, byte(0) * 256 + byte(1), at);
  wsInsertChar(text, MARK_CHAR, at);
}

int CompareStrT9(WSHDR* text, const WSHDR* digits, int mode) {
  int digit_count = wstrlen(digits);
  if (digit_count == 1 && !ENA_ONECHAR_SEARCH) return 0;
  if (digit_count == 0) return 1;
  int length = wstrlen(text);
  if (length == 0) return 0;
  const uint16_t* t = text->wsbody;
  const uint16_t* d = digits->wsbody;
  for (int start = 1;;) {
    int k = 1, first = -1;
    for (int j = start; j <= length; ++j) {
      int c = t[j];
      if (j == 1 && c == '+') continue;  // a leading plus is ignored
      if (ENA_WSEARCH && (c == ',' || c == ' ')) {
        k = 1;
        first = -1;
        continue;
      }
      if (k == 0) {  // a mismatch in this pass
        if (ENA_WSEARCH) break;
        if (c == ' ') k = 1;
        continue;
      }
      if (KeyOf(c) != d[k]) {
        first = -1;
        k = 0;
        continue;
      }
      if (first == -1) first = j;
      if (++k > digit_count) {
        if (mode == T9_MARK && first >= 1) {
          InsertColour(text, j + 1, COLOR_NOTSELECTED);
          InsertColour(text, first, COLOR_SEARCH_MARK);
        }
        return 1;
      }
    }
    // Names without full-text search match from word starts in one pass; numbers without it
    // only as a prefix.
    if (mode == T9_NAME && !ENA_WSEARCH) return 0;
    if (mode == T9_NUMBER && !ENA_NUM_WSEARCH) return 0;
    if (++start >= length) return 0;
  }
}
