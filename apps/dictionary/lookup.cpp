// The word lookup: which part holds a word, the one cached part, and the walk of its strings.
#include "dictionary.h"

unsigned char* dict;
int dict_size;
int loaded_dict = -1;

int PartOf(unsigned char first) {
  if (first < 'd') return 0;
  if (first <= 'f') return 1;
  if (first <= 'o') return 2;
  if (first <= 'r') return 3;
  return 4;
}

void LoadDict(int index) {
  if (index == loaded_dict) return;
  mfree(dict);
  int size = 0;
  dict = un7z(index, &size);
  dict_size = dict ? size : 0;
  loaded_dict = dict ? index : -1;
}

// Where the string at p ends: its terminating zero, or the end of the part when it has none.
static const unsigned char* string_end(const unsigned char* p, const unsigned char* end) {
  while (p < end && *p) ++p;
  return p;
}

static bool equals(const unsigned char* p, const unsigned char* p_end, const char* word) {
  for (; p < p_end; ++p, ++word)
    if (*p != static_cast<unsigned char>(*word)) return false;
  return *word == 0;
}

static void copy_answer(char* answer, const unsigned char* p, const unsigned char* end) {
  int n = 0;
  for (; p < end && n < ANSWER_SIZE; ++p) answer[n++] = char(*p);
  answer[n] = 0;
}

void FindAnswer(const char* word, char* answer) {
  const unsigned char* end = dict + dict_size;
  for (const unsigned char* p = dict; p < end;) {
    const unsigned char* p_end = string_end(p, end);
    if (equals(p, p_end, word) && p_end + 1 < end) {
      copy_answer(answer, p_end + 1, string_end(p_end + 1, end));
      return;
    }
    p = p_end + 1;
  }
  answer[0] = ' ';
  answer[1] = 0;
}
