#include "unpack29.h"

#include "codes.h"
#include "output.h"

// A table set: the code lengths of the main, distance, low-distance and repeat-length codes.
#define MAIN_AT 0
#define DIST_AT 299
#define LOW_AT (DIST_AT + 60)
#define REP_AT (LOW_AT + 17)
#define TABLE_LENGTHS (REP_AT + 28)
#define BLOCK_PPM_BIT 0x8000   // at a table set: a PPM block instead
#define KEEP_LENGTHS_BIT 0x4000  // at a table set: lengths add to the previous set's
#define MAX_MATCH 260  // the longest match the codes can express
// Bytes a fast copy may write past a match's end; the next symbols overwrite them before they
// are written out.
#define COPY_OVERRUN 7
// Free window kept ahead of the decode position at every symbol: a match with its overrun fits,
// so nothing that is not yet on disk is overwritten.
#define WRITE_MARGIN (MAX_MATCH + COPY_OVERRUN + 1)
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

typedef uint32_t __attribute__((aligned(1), may_alias)) UnalignedWord;

// The window and the decode position, held in locals by the decoding loop: byte stores into the
// window could otherwise alias every global and force them to be read again.
struct Output {
  uint8_t* window;
  uint32_t size, mask;
  uint32_t ptr;    // UnpPtr
  uint32_t limit;  // the loop's checks wait while ptr stays at or below it (QuietLimit)

  // Copies a match as if byte after byte, front to back, so that a distance below the length
  // repeats the bytes just written; words move at once only where they cannot overlap. Masks
  // only when either end is near the window's end.
  void CopyString(uint32_t length, uint32_t distance) {
    uint32_t src = ptr - distance;
    if (src < size - WRITE_MARGIN && ptr < size - WRITE_MARGIN) {
      uint8_t* d = window + ptr;
      const uint8_t* s = window + src;
      uint8_t* end = d + length;
      ptr += length;
      if (distance >= 8) {
        do {
          uint32_t first = reinterpret_cast<const UnalignedWord*>(s)[0];
          uint32_t second = reinterpret_cast<const UnalignedWord*>(s)[1];
          reinterpret_cast<UnalignedWord*>(d)[0] = first;
          reinterpret_cast<UnalignedWord*>(d)[1] = second;
          d += 8, s += 8;
        } while (d < end);
      } else if (distance >= 4) {
        do {
          *reinterpret_cast<UnalignedWord*>(d) = *reinterpret_cast<const UnalignedWord*>(s);
          d += 4, s += 4;
        } while (d < end);
      } else {
        while (d < end) *d++ = *s++;
      }
      return;
    }
    while (length-- > 0) {
      window[ptr] = window[src++ & mask];
      ptr = (ptr + 1) & mask;
    }
    // The position may have wrapped below the limit worked out before: check at the next symbol.
    limit = 0;
  }
  void Match(uint32_t length, uint32_t distance) {
    LastDist = distance;
    LastLength = length;
    CopyString(length, distance);
  }
};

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

// The largest decode position at which the loop has nothing to do before the next symbol: no
// wrap to mask, and at least WRITE_MARGIN bytes free ahead (or nothing waiting to be written).
static uint32_t QuietLimit(uint32_t ptr) {
  if (WrPtr > ptr) return WrPtr - WRITE_MARGIN;
  uint32_t free_end = MAXWINSIZE + WrPtr - WRITE_MARGIN;
  return free_end < MAXWINSIZE - 1 ? free_end : MAXWINSIZE - 1;
}

// The symbol loop; false when the entry has produced more than its size.
static bool DecodeSymbols(void) {
  Output out = {Window, MAXWINSIZE, MAXWINMASK, UnpPtr, 0};  // checked at once
  BitInput input = Inp;
  const uint8_t* border = Inp.InBuf + ReadBorder;
  for (;;) {
    if (input.Pos > border || out.ptr > out.limit) {
      out.ptr &= out.mask;
      if (input.Pos > border) {
        Inp = input;
        bool more = UnpReadBuf();
        input = Inp;
        border = Inp.InBuf + ReadBorder;
        if (!more) break;
      }
      if (((WrPtr - out.ptr) & out.mask) < WRITE_MARGIN && WrPtr != out.ptr) {
        UnpPtr = out.ptr;
        UnpWriteBuf();
        if (WrittenFileSize > uint32_t(DestUnpSize) || OutputFull) return false;
      }
      out.limit = QuietLimit(out.ptr);
    }
    unsigned sym = DecodeNumber(input, &LL[MC29]);
    if (sym < 256) {
      out.window[out.ptr++] = uint8_t(sym);
    } else if (sym >= 271) {
      sym -= 271;
      uint32_t length = LDecode[sym] + 3;
      if (LBits[sym]) length += input.ReadBits(LBits[sym]);
      uint32_t distance = LongDistance(input);
      if (distance >= 0x2000) {
        ++length;
        if (distance >= 0x40000) ++length;
      }
      InsertOldDist(distance);
      out.Match(length, distance);
    } else if (sym >= 263) {
      sym -= 263;
      uint32_t distance = SDDecode[sym] + 1 + input.ReadBits(SDBits[sym]);
      InsertOldDist(distance);
      out.Match(2, distance);
    } else if (sym >= 259) {
      unsigned age = sym - 259;
      uint32_t distance = RecentDist(age);
      for (; age > 0; --age) RecentDist(age) = RecentDist(age - 1);
      RecentDist(0) = distance;
      unsigned slot = DecodeNumber(input, &LL[RC29]);
      uint32_t length = LDecode[slot] + 2;
      if (LBits[slot]) length += input.ReadBits(LBits[slot]);
      out.Match(length, distance);
    } else if (sym == 258) {
      if (LastLength != 0) out.CopyString(LastLength, LastDist);
    } else if (sym == 256) {
      Inp = input;
      bool more = ReadEndOfBlock();
      input = Inp;
      border = Inp.InBuf + ReadBorder;
      if (!more) break;
    } else {
      break;  // 257: a filter record, not supported
    }
  }
  UnpPtr = out.ptr;
  Inp = input;
  return true;
}

void Unpack29(bool solid) {
  UnpInitData(solid);
  if (!UnpReadBuf()) return;
  if ((!solid || !TablesRead) && !ReadTables()) return;
  if (UnpBlockType == BLOCK_PPM) return;
  if (DecodeSymbols()) UnpWriteBuf();
}
