/*
 * Builds and reads canonical Huffman decode tables whose sorted symbols all share one pool,
 * DecodeN. Each table needs InitLL to have given it its stretch of the pool. MakeDecodeTables then
 * turns code lengths into per-length limits, first-code indexes, sorted symbols and a 10-bit quick
 * lookup. Short codes come straight from that lookup; DecodeSlow walks the limits for longer ones.
 */
#include "codes.h"

DecodeTable LL[TABLE_COUNT];
uint16_t DecodeN[POOL_SIZE];

// Alphabet sizes in enum order; they sum to POOL_SIZE, 1845.
static const int LLSize[TABLE_COUNT] = {299, 60, 28, 20, 17, 298, 48, 28, 19, 257, 257, 257, 257};

const uint8_t LDecode[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 12, 14,  16,  20,
                             24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
// A length slot i is LDecode[i] plus LBits[i] extra bits, so slot 27 covers 224 to 255.
const uint8_t LBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Slots 0-47 reach 1 MB; slots 48-59 carry 18 bits each and reach the 4 MB window.
const uint32_t DDecode[60] = {
    0,       1,       2,       3,       4,       6,       8,       12,      16,      24,
    32,      48,      64,      96,      128,     192,     256,     384,     512,     768,
    1024,    1536,    2048,    3072,    4096,    6144,    8192,    12288,   16384,   24576,
    32768,   49152,   65536,   98304,   131072,  196608,  262144,  327680,  393216,  458752,
    524288,  589824,  655360,  720896,  786432,  851968,  917504,  983040,  1048576, 1310720,
    1572864, 1835008, 2097152, 2359296, 2621440, 2883584, 3145728, 3407872, 3670016, 3932160};
// Slot 59 reaches 3932160 + 2^18 - 1 = 4194303, the last byte of the 4 MB window.
const uint8_t DBits[60] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,
                           9,  9,  10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 16, 16, 16,
                           16, 16, 16, 16, 16, 16, 16, 16, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18};

const uint8_t SDDecode[8] = {0, 4, 8, 16, 32, 64, 128, 192};
const uint8_t SDBits[8] = {2, 2, 3, 4, 5, 6, 6, 6};

// Lays the tables end to end in the pool, so MC20 starts at 424.
void InitLL(void) {
  int start = 0;
  for (int t = 0; t < TABLE_COUNT; ++t) {
    LL[t].SymCount = 0;
    LL[t].PoolStart = start;
    LL[t].TableSize = LLSize[t];
    start += LLSize[t];
  }
}

// The symbol of a code of length len whose left-aligned bits are `bits`; damaged codes that point
// outside the table give its first pool slot.
static unsigned SymbolAt(const DecodeTable* d, unsigned len, unsigned bits) {
  // With one 1-bit code and two 2-bit codes, LenLimit[1] is 0x8000. Bits 0xC000 at length 2 then
  // give 1 + (0x4000 >> 14), which is pool index 2.
  unsigned n = d->LenFirst[len] + ((bits - d->LenLimit[len - 1]) >> (16 - len));
  if (n >= unsigned(d->SymCount)) n = 0;
  return DecodeN[d->PoolStart + n];
}

static void MakeQuickTable(DecodeTable* d) {
  unsigned len = 1;
  // Prefixes and limits both ascend, so len only moves forward.
  for (unsigned prefix = 0; prefix < (1u << QUICK_BITS); ++prefix) {
    unsigned bits = prefix << (16 - QUICK_BITS);
    while (len <= QUICK_BITS && bits >= d->LenLimit[len]) ++len;
    if (len > QUICK_BITS) {
      // Every longer prefix needs more bits than the lookup holds.
      for (; prefix < (1u << QUICK_BITS); ++prefix) d->Quick[prefix] = 0;
      return;
    }
    // len is at least 1, so a filled entry is never 0, which marks a longer code.
    d->Quick[prefix] = uint16_t(SymbolAt(d, len, bits) << 4 | len);
  }
}

void MakeDecodeTables(const uint8_t* lengths, int t) {
  DecodeTable* d = &LL[t];
  uint32_t count[16] = {};
  for (int i = 0; i < d->TableSize; ++i) ++count[lengths[i] & 15];
  count[0] = 0;
  // Slots that an incomplete code leaves unfilled decode as symbol 0.
  memset(&DecodeN[d->PoolStart], 0, d->TableSize * sizeof(DecodeN[0]));

  uint32_t next[16];
  uint32_t n = 0;
  d->LenLimit[0] = 0;
  d->LenFirst[0] = 0;
  for (int len = 1; len < 16; ++len) {
    n = 2 * (n + count[len]);
    uint32_t limit = n << (15 - len);
    // A complete code reaches 0x10000 here. Clamped, it still ends the search, because the bits
    // compared stay below 0xFFFF.
    d->LenLimit[len] = limit > 0xFFFF ? 0xFFFF : limit;
    d->LenFirst[len] = d->LenFirst[len - 1] + count[len - 1];
    next[len] = d->LenFirst[len];
  }
  // Symbols are placed by length, then in symbol order within a length.
  for (int sym = 0; sym < d->TableSize; ++sym) {
    int len = lengths[sym] & 15;
    if (len) DecodeN[d->PoolStart + next[len]++] = uint16_t(sym);
  }
  d->SymCount = d->TableSize;
  MakeQuickTable(d);
}

unsigned DecodeSlow(const DecodeTable* d, unsigned bits) {
  unsigned len = QUICK_BITS + 1;
  while (len < 15 && bits >= d->LenLimit[len]) ++len;
  // Returned in Quick's form, so DecodeNumber treats both paths alike.
  return SymbolAt(d, len, bits) << 4 | len;
}
