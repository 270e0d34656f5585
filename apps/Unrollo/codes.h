// Canonical Huffman codes of the decoders: one shared symbol pool, table building, symbol
// decoding, and the length and distance tables.
#pragma once

#include "unpack.h"

// Table records, by role.
enum {
  MC29 = 0,   // RAR 2.9 main code: literals, block end, repeats, matches
  DC29 = 1,   // RAR 2.9 distance slots
  RC29 = 2,   // RAR 2.9 lengths of repeated distances
  BC29 = 3,   // RAR 2.9 bit-length code
  LDC29 = 4,  // RAR 2.9 low distance bits
  MC20 = 5,   // RAR 2.0 main code
  DC20 = 6,   // RAR 2.0 distance slots
  RC20 = 7,   // RAR 2.0 lengths of repeated distances
  BC20 = 8,   // RAR 2.0 bit-length code
  MD20 = 9,   // RAR 2.0 audio deltas, channels 1-4 (9 to 12)
  TABLE_COUNT = 13,
};

#define POOL_SIZE 1845
// Codes of up to QUICK_BITS bits are decoded by one lookup; longer ones by the limits.
#define QUICK_BITS 10

struct DecodeTable {
  int SymCount;            // symbols of the last build; 0 before the first
  uint32_t LenLimit[16];   // left-aligned 16-bit upper limit of the codes of length L and shorter
  uint32_t LenFirst[16];   // pool index (within the stretch) of the first code of length L
  int PoolStart;           // first pool slot of this table
  int TableSize;           // symbols of the alphabet
  uint16_t Quick[1 << QUICK_BITS];  // symbol << 4 | code length; 0 for longer codes
};

extern DecodeTable LL[TABLE_COUNT];
extern uint16_t DecodeN[POOL_SIZE];

extern const uint8_t LDecode[28], LBits[28];
extern const uint32_t DDecode[60];
extern const uint8_t DBits[60];
extern const uint8_t SDDecode[8], SDBits[8];

void InitLL(void);
// Builds table t from one code length (0-15, 0 = absent) per symbol of its alphabet.
void MakeDecodeTables(const uint8_t* lengths, int t);
// The symbol of a code longer than QUICK_BITS, as a Quick entry: symbol << 4 | code length.
unsigned DecodeSlow(const DecodeTable* table, unsigned bits);

// Decodes one symbol at the bit position and consumes its code.
inline unsigned DecodeNumber(BitInput& input, const DecodeTable* table) {
  unsigned bits = input.getbits();
  unsigned quick = table->Quick[bits >> (16 - QUICK_BITS)];
  if (quick == 0) quick = DecodeSlow(table, bits & 0xFFFE);
  input.addbits(quick & 15);
  return quick >> 4;
}
