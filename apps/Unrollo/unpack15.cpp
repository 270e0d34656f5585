#include "unpack15.h"

#include "fixed_codes15.h"
#include "window.h"

// The code of each set whose bit length is Buf60 + 3 instead of the table's.
#define SHORT_VARIABLE1 1
#define SHORT_VARIABLE2 3
#define SHORT_REPEAT 9          // repeat the last match
#define SHORT_OLD_FIRST 10      // 10-13: one of the four last distances
#define SHORT_LONG_DISTANCE 14  // a 15-bit distance follows
#define BUF60_TOGGLE_LENGTH 257
#define CHSET_LIMIT 0xA2  // a literal counter reaching it renumbers the literal ordering
#define COUNTER_WRAP 0x100

// Adaptive orderings: byte value in bits 8-15, counter in bits 0-7 (ChSetA: plain values).
static unsigned ChSet[256], ChSetA[256], ChSetB[256], ChSetC[256];
static unsigned PlaceA[256], NToPl[256], NToPlB[256], NToPlC[256];
static int AvrPlc, AvrPlcB, AvrLn1, AvrLn2, AvrLn3, Buf60, NumHuf, MaxDist3, Nhfb, Nlzb;
static int StMode, LCount, FlagsCnt, FlagBuf;

static void OldUnpInitData(bool solid) {
  if (!solid) {
    AvrPlcB = AvrLn1 = AvrLn2 = AvrLn3 = NumHuf = Buf60 = 0;
    AvrPlc = 0x3500;
    MaxDist3 = 0x2001;
    Nhfb = Nlzb = 0x80;
  }
  FlagsCnt = FlagBuf = StMode = LCount = 0;
  ReadTop = 0;
}

// Counters fall back to 7 (first 32 places) down to 0 (last 32); each counter's next place
// starts at the first place of its group.
static void CorrHuff(unsigned* set, unsigned* next) {
  for (int i = 7; i >= 0; --i)
    for (int j = 0; j < 32; ++j, ++set) *set = (*set & ~0xFFu) | unsigned(i);
  memset(next, 0, 256 * sizeof(*next));
  for (int i = 6; i >= 0; --i) next[i] = unsigned(7 - i) * 32;
}

static void InitHuff(void) {
  for (unsigned i = 0; i < 256; ++i) {
    ChSet[i] = ChSetB[i] = i << 8;
    ChSetA[i] = PlaceA[i] = i;
    ChSetC[i] = ((256 - i) & 0xFF) << 8;
  }
  memset(NToPl, 0, sizeof(NToPl));
  memset(NToPlB, 0, sizeof(NToPlB));
  memset(NToPlC, 0, sizeof(NToPlC));
  CorrHuff(ChSetB, NToPlB);
}

// A fixed code's value for the next 16 bits, as value << 4 | code length. It takes the bits, not
// the reader: the decoding loop's reader stays in its registers.
static unsigned DecodeFixed(unsigned bits, const FixedCode& code) {
  bits &= 0xFFF0;
  unsigned i = 0;
  while (code.limits[i] <= bits) ++i;
  unsigned len = code.start_bits + i;
  return (code.bases[len] + ((bits - (i > 0 ? code.limits[i - 1] : 0)) >> (16 - len))) << 4 | len;
}

__attribute__((always_inline)) static inline unsigned DecodeNum(BitInput& input, unsigned bits,
                                                                const FixedCode& code) {
  unsigned decoded = DecodeFixed(bits, code);
  input.addbits(decoded & 15);
  return decoded >> 4;
}

// Moves the entry at `place` towards the front by its counter and returns the entry after the
// counter's increment. A counter reaching `limit`, or wrapping, renumbers the ordering first.
static unsigned MoveForward(unsigned* set, unsigned* next, unsigned place, unsigned limit) {
  for (;;) {
    unsigned entry = set[place];
    unsigned to = next[entry & 0xFF]++;
    ++entry;
    unsigned counter = entry & 0xFF;
    if (counter == 0 || counter >= limit) {
      CorrHuff(set, next);
      continue;
    }
    set[place] = set[to];
    set[to] = entry;
    return entry;
  }
}

__attribute__((always_inline)) static inline void GetFlagsBuf(BitInput& input) {
  // The code reaches 256 on its last pattern; the ordering has 256 places.
  unsigned place = DecodeNum(input, input.getbits(), PlaceCode2) & 0xFF;
  FlagBuf = int(MoveForward(ChSetC, NToPlC, place, COUNTER_WRAP) >> 8);
}

// The bytes a match makes, decoded and window alike.
static inline void Copy(LoopState& s, int& remaining, uint32_t distance, uint32_t length) {
  remaining -= int(length);
  s.out.CopyString(length, distance);
}

static inline void Match(LoopState& s, int& remaining, uint32_t distance, uint32_t length) {
  OldDist[OldDistPtr] = distance;
  OldDistPtr = (OldDistPtr + 1) & 3;
  LastLength = length;
  LastDist = distance;
  Copy(s, remaining, distance, length);
}

static unsigned ShortCode(BitInput& input, unsigned bits8) {
  bool first = AvrLn1 < 37;
  const uint8_t* lengths = first ? ShortBits1 : ShortBits2;
  const uint8_t* patterns = first ? ShortCodes1 : ShortCodes2;
  unsigned variable = first ? SHORT_VARIABLE1 : SHORT_VARIABLE2;
  for (unsigned code = 0; code < SHORT_CODES; ++code) {
    unsigned len = code == variable ? unsigned(Buf60 + 3) : lengths[code];
    if (((bits8 ^ patterns[code]) & (0xFF00u >> len) & 0xFF) == 0) {
      input.addbits(len);
      return code;
    }
  }
  return SHORT_CODES;  // the codes cover every byte; not reached
}

static void ShortLZ(LoopState& s, int& remaining) {
  BitInput& input = s.input;
  NumHuf = 0;
  unsigned bits = input.getbits();
  if (LCount == 2) {
    input.addbits(1);
    if (bits >= 0x8000) {
      Copy(s, remaining, LastDist, LastLength);
      return;
    }
    bits <<= 1;
    LCount = 0;
  }
  unsigned code = ShortCode(input, bits >> 8);
  if (code == SHORT_REPEAT) {
    ++LCount;
    Copy(s, remaining, LastDist, LastLength);
    return;
  }
  if (code >= SHORT_CODES) return;
  LCount = 0;
  if (code == SHORT_LONG_DISTANCE) {
    uint32_t length = DecodeNum(input, input.getbits(), LenCode2) + 5;
    uint32_t distance = (input.getbits() >> 1) | 0x8000;
    input.addbits(15);
    LastLength = length;
    LastDist = distance;
    Copy(s, remaining, distance, length);
    return;
  }
  if (code >= SHORT_OLD_FIRST) {
    uint32_t distance = OldDist[(OldDistPtr - (code - SHORT_REPEAT)) & 3];
    uint32_t length = DecodeNum(input, input.getbits(), LenCode1) + 2;
    if (length == BUF60_TOGGLE_LENGTH && code == SHORT_OLD_FIRST) {
      Buf60 ^= 1;
      return;
    }
    if (distance > 256) ++length;
    if (distance >= uint32_t(MaxDist3)) ++length;
    Match(s, remaining, distance, length);
    return;
  }
  AvrLn1 += int(code);
  AvrLn1 -= AvrLn1 >> 4;
  unsigned place = DecodeNum(input, input.getbits(), PlaceCode2) & 0xFF;
  unsigned value = ChSetA[place];
  if (place > 0) {
    unsigned before = ChSetA[place - 1];
    --PlaceA[value];
    ++PlaceA[before];
    ChSetA[place] = before;
    ChSetA[place - 1] = value;
  }
  Match(s, remaining, value + 1, code + 2);
}

static void LongLZ(LoopState& s, int& remaining) {
  BitInput& input = s.input;
  NumHuf = 0;
  Nlzb += 16;
  if (Nlzb > 0xFF) {
    Nlzb = 0x90;
    Nhfb >>= 1;
  }
  int oldAvrLn2 = AvrLn2;
  unsigned bits = input.getbits();
  uint32_t length;
  if (AvrLn2 >= 122) {
    length = DecodeNum(input, bits, LenCode2);
  } else if (AvrLn2 >= 64) {
    length = DecodeNum(input, bits, LenCode1);
  } else if (bits < 0x100) {
    length = bits;
    input.addbits(16);
  } else {
    for (length = 0; ((bits << length) & 0x8000) == 0; ++length) {
    }
    input.addbits(length + 1);
  }
  AvrLn2 += int(length);
  AvrLn2 -= AvrLn2 >> 5;

  bits = input.getbits();
  unsigned place;
  if (AvrPlcB >= 0x2900)
    place = DecodeNum(input, bits, PlaceCode2);
  else if (AvrPlcB >= 0x700)
    place = DecodeNum(input, bits, PlaceCode1);
  else
    place = DecodeNum(input, bits, PlaceCode0);
  AvrPlcB += int(place);
  AvrPlcB -= AvrPlcB >> 8;
  unsigned entry = MoveForward(ChSetB, NToPlB, place & 0xFF, COUNTER_WRAP);
  uint32_t distance = ((entry & 0xFF00) | (input.getbits() >> 8)) >> 1;
  input.addbits(7);

  int oldAvrLn3 = AvrLn3;
  if (length != 1 && length != 4) {
    if (length == 0 && distance <= uint32_t(MaxDist3)) {
      ++AvrLn3;
      AvrLn3 -= AvrLn3 >> 8;
    } else if (AvrLn3 > 0) {
      --AvrLn3;
    }
  }
  length += 3;
  if (distance >= uint32_t(MaxDist3)) ++length;
  if (distance <= 256) length += 8;
  MaxDist3 = oldAvrLn3 > 0xB0 || (AvrPlc >= 0x2A00 && oldAvrLn2 < 0x40) ? 0x7F00 : 0x2001;
  Match(s, remaining, distance, length);
}

static unsigned LiteralPlace(BitInput& input, unsigned bits) {
  if (AvrPlc >= 0x7600) return DecodeNum(input, bits, PlaceCode4);
  if (AvrPlc >= 0x5E00) return DecodeNum(input, bits, PlaceCode3);
  if (AvrPlc >= 0x3600) return DecodeNum(input, bits, PlaceCode2);
  if (AvrPlc >= 0xE00) return DecodeNum(input, bits, PlaceCode1);
  return DecodeNum(input, bits, PlaceCode0);
}

static void HuffDecode(LoopState& s, int& remaining) {
  BitInput& input = s.input;
  unsigned bits = input.getbits();
  int place = int(LiteralPlace(input, bits) & 0xFF);
  if (StMode) {
    if (place == 0 && bits > 0xFFF) place = 0x100;
    if (--place == -1) {  // an escape: leave this mode, or a short match
      bits = input.getbits();
      input.addbits(1);
      if (bits & 0x8000) {
        NumHuf = StMode = 0;
        return;
      }
      uint32_t length = (bits & 0x4000) ? 4 : 3;
      input.addbits(1);
      uint32_t distance = DecodeNum(input, input.getbits(), PlaceCode2) << 5;
      distance |= input.getbits() >> 11;
      input.addbits(5);
      Copy(s, remaining, distance, length);
      return;
    }
  } else if (NumHuf++ >= 16 && FlagsCnt == 0) {
    StMode = 1;
  }
  AvrPlc += place;
  AvrPlc -= AvrPlc >> 8;
  Nhfb += 16;
  if (Nhfb > 0xFF) {
    Nhfb = 0x90;
    Nlzb >>= 1;
  }
  s.out.Literal(uint8_t(ChSet[place] >> 8));
  --remaining;
  MoveForward(ChSet, NToPl, unsigned(place), CHSET_LIMIT);
}

// The next flag bit, most significant first; a new flag byte every eight.
__attribute__((always_inline)) static inline bool NextFlag(BitInput& input) {
  if (--FlagsCnt < 0) {
    GetFlagsBuf(input);
    FlagsCnt = 7;
  }
  bool set = FlagBuf & 0x80;
  FlagBuf <<= 1;
  return set;
}

enum Step { LITERAL, LONG_MATCH, SHORT_MATCH };

// What comes next: literals only in that mode, otherwise as one or two flag bits and the running
// counts of literals and long matches say.
static Step NextStep(BitInput& input) {
  if (StMode) return LITERAL;
  if (NextFlag(input)) return Nlzb > Nhfb ? LONG_MATCH : LITERAL;
  if (NextFlag(input)) return Nlzb > Nhfb ? LITERAL : LONG_MATCH;
  return SHORT_MATCH;
}

void Unpack15(bool solid) {
  UnpInitData(solid);
  OldUnpInitData(solid);
  UnpReadBuf();
  if (!solid) {
    InitHuff();
    UnpPtr = 0;
  } else {
    UnpPtr = WrPtr;
  }
  LoopState s;
  s.Take();
  int remaining = DestUnpSize - 1;
  if (remaining >= 0) {
    GetFlagsBuf(s.input);
    FlagsCnt = 8;
  }
  while (remaining >= 0) {
    if (s.Due() && !Checkpoint(s)) break;
    switch (NextStep(s.input)) {
      case LITERAL:
        HuffDecode(s, remaining);
        break;
      case LONG_MATCH:
        LongLZ(s, remaining);
        break;
      case SHORT_MATCH:
        ShortLZ(s, remaining);
        break;
    }
  }
  s.Give();
  UnpWriteBuf();
}
