// The text collection's block and the choice of a text: plain functions, shared by the program
// and its tests.
#pragma once

#include <stdint.h>

#define TEXT_BLOCK_SIZE 3472
#define MAX_TEXTS 80

// Splits a restored block into texts in place: a carriage return and line feed end a text, a zero
// byte ends them all, and so does the block's end, whose last byte becomes the terminator. At
// most `max` texts are listed; table[count] is null. Returns the count.
inline int SplitTexts(char* block, int size, char** table, int max) {
  block[size - 1] = 0;
  int count = 0;
  int i = 0;
  while (block[i] && count < max) {
    table[count++] = block + i;
    while (block[i] && block[i] != '\r') ++i;
    if (!block[i]) break;
    block[i] = 0;
    i += 2;  // over the line feed
    if (i >= size) break;
  }
  table[count] = nullptr;
  return count;
}

// The high word of seed x count: every text is as likely.
constexpr int PickText(uint32_t seed, int count) { return int((uint64_t(seed) * uint32_t(count)) >> 32); }

// The generator's next seed (32 bits, wrapping).
constexpr uint32_t NextSeed(uint32_t seed) { return seed * 134775813u + 1; }
