#include "unpack29.h"

#include "codes.h"

#define TABLE_LENGTHS (299 + 60 + 17 + 28)
#define WRITE_MARGIN 260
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

// n extra bits, 1 to 16.
static inline unsigned ReadBits(unsigned n) {
  unsigned v = getbits() >> (16 - n);
  addbits(n);
  return v;
}

static bool ReadTables(void) {
  if (InAddr > ReadTop - 25 && !UnpReadBuf()) return false;
  addbits((8 - InBit) & 7);
  unsigned head = getbits();
  if (head & 0x8000) {
    UnpBlockType = BLOCK_PPM;
    return false;
  }
  UnpBlockType = BLOCK_LZ;
  PrevLowDist = 0;
  LowDistRepCount = 0;
  if (!(head & 0x4000)) memset(UnpOldTable, 0, sizeof(UnpOldTable));
  addbits(2);

  uint8_t bitLength[20];
  for (int i = 0; i < 20;) {
    unsigned len = ReadBits(4);
    if (len != 15) {
      bitLength[i++] = uint8_t(len);
      continue;
    }
    unsigned zeros = ReadBits(4);
    if (zeros == 0) {
      bitLength[i++] = 15;
      continue;
    }
    for (zeros += 2; zeros > 0 && i < 20; --zeros) bitLength[i++] = 0;
  }
  MakeDecodeTables(bitLength, BC29);

  uint8_t table[TABLE_LENGTHS];
  for (int i = 0; i < TABLE_LENGTHS;) {
    if (InAddr > ReadTop - 5 && !UnpReadBuf()) return false;
    unsigned sym = DecodeNumber(&LL[BC29]);
    if (sym < 16) {
      table[i] = uint8_t((sym + UnpOldTable[i]) & 15);
      ++i;
      continue;
    }
    unsigned run = sym == 16 || sym == 18 ? ReadBits(3) + 3 : ReadBits(7) + 11;
    if (sym < 18) {
      if (i == 0) return false;  // nothing to repeat: a damaged table
      for (; run > 0 && i < TABLE_LENGTHS; --run, ++i) table[i] = table[i - 1];
    } else {
      for (; run > 0 && i < TABLE_LENGTHS; --run) table[i++] = 0;
    }
  }
  TablesRead = true;
  if (InAddr > ReadTop) return false;
  MakeDecodeTables(&table[0], MC29);
  MakeDecodeTables(&table[299], DC29);
  MakeDecodeTables(&table[359], LDC29);
  MakeDecodeTables(&table[376], RC29);
  memcpy(UnpOldTable, table, sizeof(UnpOldTable));
  return true;
}

// After main-code symbol 256: true when a new table set follows inside this entry.
static bool ReadEndOfBlock(void) {
  unsigned bits = getbits();
  if (bits & 0x8000) {
    addbits(1);
    TablesRead = false;
    return ReadTables();
  }
  addbits(2);
  TablesRead = !(bits & 0x4000);
  return false;
}

static inline void InsertOldDist(uint32_t distance) {
  OldDist[3] = OldDist[2];
  OldDist[2] = OldDist[1];
  OldDist[1] = OldDist[0];
  OldDist[0] = distance;
}

typedef uint32_t __attribute__((aligned(1), may_alias)) UnalignedWord;

// Copies a match strictly front to back, so that a distance below the length repeats the bytes
// just written. Masks only when either end is near the window's end.
static inline void CopyString(uint32_t length, uint32_t distance) {
  uint32_t src = UnpPtr - distance;
  if (src < MAXWINSIZE - WRITE_MARGIN && UnpPtr < MAXWINSIZE - WRITE_MARGIN) {
    uint8_t* d = Window + UnpPtr;
    const uint8_t* s = Window + src;
    UnpPtr += length;
    if (distance >= 4) {
      for (; length >= 4; length -= 4, d += 4, s += 4)
        *reinterpret_cast<UnalignedWord*>(d) = *reinterpret_cast<const UnalignedWord*>(s);
    }
    while (length-- > 0) *d++ = *s++;
    return;
  }
  while (length-- > 0) {
    Window[UnpPtr] = Window[src++ & MAXWINMASK];
    UnpPtr = (UnpPtr + 1) & MAXWINMASK;
  }
}

static inline void Match(uint32_t length, uint32_t distance) {
  LastDist = distance;
  LastLength = length;
  CopyString(length, distance);
}

static inline uint32_t LongDistance(void) {
  unsigned slot = DecodeNumber(&LL[DC29]);
  uint32_t distance = DDecode[slot] + 1;
  unsigned bits = DBits[slot];
  if (bits == 0) return distance;
  if (slot < 10) return distance + ReadBits(bits);
  if (bits > 4) distance += ReadBits(bits - 4) << 4;
  if (LowDistRepCount > 0) {
    --LowDistRepCount;
    return distance + PrevLowDist;
  }
  unsigned low = DecodeNumber(&LL[LDC29]);
  if (low == LOW_DIST_REPEAT) {
    LowDistRepCount = LOW_DIST_REPEAT - 1;
    return distance + PrevLowDist;
  }
  PrevLowDist = low;
  return distance + low;
}

void Unpack29(bool solid) {
  UnpInitData(solid);
  if (!UnpReadBuf()) return;
  if ((!solid || !TablesRead) && !ReadTables()) return;
  if (UnpBlockType == BLOCK_PPM) return;

  for (;;) {
    UnpPtr &= MAXWINMASK;
    if (InAddr > ReadBorder && !UnpReadBuf()) break;
    if (((WrPtr - UnpPtr) & MAXWINMASK) < WRITE_MARGIN && WrPtr != UnpPtr) {
      UnpWriteBuf();
      if (WrittenFileSize > DestUnpSize) return;
    }
    unsigned sym = DecodeNumber(&LL[MC29]);
    if (sym < 256) {
      Window[UnpPtr++] = uint8_t(sym);
    } else if (sym >= 271) {
      sym -= 271;
      uint32_t length = LDecode[sym] + 3;
      if (LBits[sym]) length += ReadBits(LBits[sym]);
      uint32_t distance = LongDistance();
      if (distance >= 0x2000) {
        ++length;
        if (distance >= 0x40000) ++length;
      }
      InsertOldDist(distance);
      Match(length, distance);
    } else if (sym >= 263) {
      sym -= 263;
      uint32_t distance = SDDecode[sym] + 1 + ReadBits(SDBits[sym]);
      InsertOldDist(distance);
      Match(2, distance);
    } else if (sym >= 259) {
      unsigned i = sym - 259;
      uint32_t distance = OldDist[i];
      for (; i > 0; --i) OldDist[i] = OldDist[i - 1];
      OldDist[0] = distance;
      unsigned slot = DecodeNumber(&LL[RC29]);
      uint32_t length = LDecode[slot] + 2;
      if (LBits[slot]) length += ReadBits(LBits[slot]);
      Match(length, distance);
    } else if (sym == 258) {
      if (LastLength != 0) CopyString(LastLength, LastDist);
    } else if (sym == 256) {
      if (!ReadEndOfBlock()) break;
    } else {
      break;  // 257: a filter record, not supported
    }
  }
  UnpWriteBuf();
}
