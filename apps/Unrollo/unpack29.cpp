#include "unpack29.h"

#include "codes.h"
#include "window.h"

// A table set: the code lengths of the main, distance, low-distance and repeat-length codes.
#define MAIN_AT 0
#define DIST_AT 299
#define LOW_AT (DIST_AT + 60)
#define REP_AT (LOW_AT + 17)
#define TABLE_LENGTHS (REP_AT + 28)
#define BLOCK_PPM_BIT 0x8000   // at a table set: a PPM block instead
#define KEEP_LENGTHS_BIT 0x4000  // at a table set: lengths add to the previous set's
#define LOW_DIST_REPEAT 16

enum { BLOCK_LZ = 0, BLOCK_PPM = 1 };

static uint8_t UnpOldTable[TABLE_LENGTHS];
static bool TablesRead;
static int UnpBlockType;
static unsigned PrevLowDist, LowDistRepCount;

void UnpInitData29(void) {
  TablesRead = false;
  memset(UnpOldTable, 0, sizeof(UnpOldTable));
}

static bool ReadTables(void) {
  if (Inp.InAddr() > ReadTop - 25 && !UnpReadBuf()) return false;
  Inp.addbits((8 - Inp.InBit) & 7);
  unsigned head = Inp.getbits();
  if (head & BLOCK_PPM_BIT) {
    UnpBlockType = BLOCK_PPM;
    return false;
  }
  UnpBlockType = BLOCK_LZ;
  PrevLowDist = 0;
  LowDistRepCount = 0;
  if (!(head & KEEP_LENGTHS_BIT)) memset(UnpOldTable, 0, sizeof(UnpOldTable));
  Inp.addbits(2);

  uint8_t bitLength[20];
  for (int i = 0; i < 20;) {
    unsigned len = Inp.ReadBits(4);
    if (len != 15) {
      bitLength[i++] = uint8_t(len);
      continue;
    }
    unsigned zeros = Inp.ReadBits(4);
    if (zeros == 0) {
      bitLength[i++] = 15;
      continue;
    }
    for (zeros += 2; zeros > 0 && i < 20; --zeros) bitLength[i++] = 0;
  }
  MakeDecodeTables(bitLength, BC29);

  uint8_t table[TABLE_LENGTHS];
  for (int i = 0; i < TABLE_LENGTHS;) {
    if (Inp.InAddr() > ReadTop - 5 && !UnpReadBuf()) return false;
    unsigned sym = DecodeNumber(Inp, &LL[BC29]);
    if (sym < 16) {
      table[i] = uint8_t((sym + UnpOldTable[i]) & 15);
      ++i;
      continue;
    }
    unsigned run = sym == 16 || sym == 18 ? Inp.ReadBits(3) + 3 : Inp.ReadBits(7) + 11;
    if (sym < 18) {
      if (i == 0) return false;  // nothing to repeat: a damaged table
      for (; run > 0 && i < TABLE_LENGTHS; --run, ++i) table[i] = table[i - 1];
    } else {
      for (; run > 0 && i < TABLE_LENGTHS; --run) table[i++] = 0;
    }
  }
  TablesRead = true;
  if (Inp.InAddr() > ReadTop) return false;
  MakeDecodeTables(&table[MAIN_AT], MC29);
  MakeDecodeTables(&table[DIST_AT], DC29);
  MakeDecodeTables(&table[LOW_AT], LDC29);
  MakeDecodeTables(&table[REP_AT], RC29);
  memcpy(UnpOldTable, table, sizeof(UnpOldTable));
  return true;
}

// After main-code symbol 256: true when a new table set follows inside this entry.
// Its first bit set: a new table set follows. Clear: the entry ends, and the second bit set
// means a following solid entry starts with a table set of its own.
static bool ReadEndOfBlock(void) {
  unsigned bits = Inp.getbits();
  if (bits & 0x8000) {
    Inp.addbits(1);
    TablesRead = false;
    return ReadTables();
  }
  Inp.addbits(2);
  TablesRead = !(bits & 0x4000);
  return false;
}

// The four last distances are a ring: OldDist[OldDistPtr] is the most recent.
static inline uint32_t& RecentDist(unsigned age) { return OldDist[(OldDistPtr - age) & 3]; }

static inline void InsertOldDist(uint32_t distance) {
  OldDistPtr = (OldDistPtr + 1) & 3;
  OldDist[OldDistPtr] = distance;
}

static inline uint32_t LongDistance(BitInput& input) {
  unsigned slot = DecodeNumber(input, &LL[DC29]);
  uint32_t distance = DDecode[slot] + 1;
  unsigned bits = DBits[slot];
  if (bits == 0) return distance;
  if (slot < 10) return distance + input.ReadBits(bits);
  if (bits > 4) distance += input.ReadBits(bits - 4) << 4;
  if (LowDistRepCount > 0) {
    --LowDistRepCount;
    return distance + PrevLowDist;
  }
  unsigned low = DecodeNumber(input, &LL[LDC29]);
  if (low == LOW_DIST_REPEAT) {
    LowDistRepCount = LOW_DIST_REPEAT - 1;
    return distance + PrevLowDist;
  }
  PrevLowDist = low;
  return distance + low;
}

static inline void Match(Output& out, uint32_t length, uint32_t distance) {
  LastDist = distance;
  LastLength = length;
  out.CopyString(length, distance);
}

// The symbol loop, until the entry's end, a filter record, or its input or output ends.
static void DecodeSymbols(void) {
  LoopState s;
  s.Take();
  for (;;) {
    if (s.Due() && !Checkpoint(s)) break;
    unsigned sym = DecodeNumber(s.input, &LL[MC29]);
    if (sym < 256) {
      s.out.Literal(uint8_t(sym));
    } else if (sym >= 271) {
      sym -= 271;
      uint32_t length = LDecode[sym] + 3;
      if (LBits[sym]) length += s.input.ReadBits(LBits[sym]);
      uint32_t distance = LongDistance(s.input);
      if (distance >= 0x2000) {
        ++length;
        if (distance >= 0x40000) ++length;
      }
      InsertOldDist(distance);
      Match(s.out, length, distance);
    } else if (sym >= 263) {
      sym -= 263;
      uint32_t distance = SDDecode[sym] + 1 + s.input.ReadBits(SDBits[sym]);
      InsertOldDist(distance);
      Match(s.out, 2, distance);
    } else if (sym >= 259) {
      unsigned age = sym - 259;
      uint32_t distance = RecentDist(age);
      for (; age > 0; --age) RecentDist(age) = RecentDist(age - 1);
      RecentDist(0) = distance;
      unsigned slot = DecodeNumber(s.input, &LL[RC29]);
      uint32_t length = LDecode[slot] + 2;
      if (LBits[slot]) length += s.input.ReadBits(LBits[slot]);
      Match(s.out, length, distance);
    } else if (sym == 258) {
      if (LastLength != 0) s.out.CopyString(LastLength, LastDist);
    } else if (sym == 256) {
      Inp = s.input;
      bool more = ReadEndOfBlock();
      s.TakeInput();
      if (!more) break;
    } else {
      break;  // 257: a filter record, not supported
    }
  }
  s.Give();
}

void Unpack29(bool solid) {
  UnpInitData(solid);
  if (!UnpReadBuf()) return;
  if ((!solid || !TablesRead) && !ReadTables()) return;
  if (UnpBlockType == BLOCK_PPM) return;
  DecodeSymbols();
  UnpWriteBuf();
}
