#include "unpack20.h"

#include "codes.h"
#include "output.h"

// A table set: LZ blocks code 298 main, 48 distance and 28 repeat-length symbols; multimedia
// blocks 257 deltas per channel.
#define MAIN20 298
#define DIST20 48
#define REP20 28
#define LZ_LENGTHS (MAIN20 + DIST20 + REP20)
#define AUDIO_SYMBOLS 257
#define MAX_CHANNELS 4
#define TABLE20_SIZE (AUDIO_SYMBOLS * MAX_CHANNELS)
#define BIT_LENGTHS20 19
#define BLOCK_AUDIO_BIT 0x8000
#define KEEP_LENGTHS_BIT 0x4000
#define AUDIO_TABLE_SWITCH 256
#define LZ_TABLE_SWITCH 269
// Free window kept ahead of the decode position: the longest match and some spare.
#define WRITE_MARGIN 270
#define WEIGHT_MIN (-16)  // a weight at or above it may still decrease (to -17)
#define WEIGHT_MAX 16
#define ADAPT_PERIOD 32

// Predictor state of one channel.
struct AudioVariables {
  int K1, K2, K3, K4, K5;  // weights
  int D1, D2, D3, D4;      // recent deltas
  int LastDelta;
  unsigned Dif[11];  // error sums of the candidate weight moves
  unsigned ByteCount;
  int LastChar;
};

static uint8_t UnpOldTable20[TABLE20_SIZE];
static bool UnpAudioBlock;
static int UnpChannels, UnpCurChannel, UnpChannelDelta;
static AudioVariables AudV[MAX_CHANNELS];
static int Remaining;  // bytes still to decode, minus one; negative when done

void UnpInitData20(void) {
  UnpCurChannel = 0;
  UnpChannelDelta = 0;
  UnpChannels = 1;
  memset(AudV, 0, sizeof(AudV));
  memset(UnpOldTable20, 0, sizeof(UnpOldTable20));
}

static bool ReadTables20(void) {
  if (Inp.InAddr() > ReadTop - 25 && !UnpReadBuf()) return false;
  unsigned head = Inp.getbits();
  UnpAudioBlock = (head & BLOCK_AUDIO_BIT) != 0;
  if (!(head & KEEP_LENGTHS_BIT)) memset(UnpOldTable20, 0, sizeof(UnpOldTable20));
  Inp.addbits(2);
  int count = LZ_LENGTHS;
  if (UnpAudioBlock) {
    UnpChannels = int((head >> 12) & 3) + 1;
    if (UnpCurChannel >= UnpChannels) UnpCurChannel = 0;
    Inp.addbits(2);
    count = AUDIO_SYMBOLS * UnpChannels;
  }
  uint8_t bitLength[BIT_LENGTHS20];
  for (int i = 0; i < BIT_LENGTHS20; ++i) bitLength[i] = uint8_t(Inp.ReadBits(4));
  MakeDecodeTables(bitLength, BC20);

  // Positions a set does not read are zero, so a later set never adds to stale lengths.
  uint8_t table[TABLE20_SIZE] = {};
  for (int i = 0; i < count;) {
    if (Inp.InAddr() > ReadTop - 5 && !UnpReadBuf()) return false;
    unsigned sym = DecodeNumber(Inp, &LL[BC20]);
    if (sym < 16) {
      table[i] = uint8_t((sym + UnpOldTable20[i]) & 15);
      ++i;
    } else if (sym == 16) {
      if (i == 0) return false;  // nothing to repeat: a damaged table
      for (unsigned run = Inp.ReadBits(2) + 3; run > 0 && i < count; --run, ++i) table[i] = table[i - 1];
    } else {
      unsigned run = sym == 17 ? Inp.ReadBits(3) + 3 : Inp.ReadBits(7) + 11;
      for (; run > 0 && i < count; --run) table[i++] = 0;
    }
  }
  if (Inp.InAddr() > ReadTop) return true;
  if (UnpAudioBlock) {
    for (int c = 0; c < UnpChannels; ++c) MakeDecodeTables(&table[c * AUDIO_SYMBOLS], MD20 + c);
  } else {
    MakeDecodeTables(&table[0], MC20);
    MakeDecodeTables(&table[MAIN20], DC20);
    MakeDecodeTables(&table[MAIN20 + DIST20], RC20);
  }
  memcpy(UnpOldTable20, table, sizeof(UnpOldTable20));
  return true;
}

static bool TableSwitchSymbol(void) {
  if (UnpAudioBlock) return DecodeNumber(Inp, &LL[MD20 + UnpCurChannel]) == AUDIO_TABLE_SWITCH;
  return DecodeNumber(Inp, &LL[MC20]) == LZ_TABLE_SWITCH;
}

// A table switch coded as the entry's last symbol belongs to the next solid entry.
static void ReadLastTables(void) {
  if (ReadTop >= Inp.InAddr() + 5 && TableSwitchSymbol()) ReadTables20();
}

static void CopyString20(uint32_t length, uint32_t distance) {
  OldDist[OldDistPtr++ & 3] = distance;
  LastDist = distance;
  LastLength = length;
  Remaining -= int(length);
  uint32_t src = UnpPtr - distance;
  if (src < MAXWINSIZE - 300 && UnpPtr < MAXWINSIZE - 300) {
    for (uint32_t i = 0; i < length; ++i) Window[UnpPtr++] = Window[src++];
    return;
  }
  while (length-- > 0) {
    Window[UnpPtr] = Window[src++ & MAXWINMASK];
    UnpPtr = (UnpPtr + 1) & MAXWINMASK;
  }
}

static inline int Abs(int v) { return v < 0 ? -v : v; }

static void AdjustWeight(int& weight, bool down) {
  if (down) {
    if (weight >= WEIGHT_MIN) --weight;
  } else if (weight < WEIGHT_MAX) {
    ++weight;
  }
}

static uint8_t DecodeAudio(int delta) {
  AudioVariables* v = &AudV[UnpCurChannel];
  ++v->ByteCount;
  v->D4 = v->D3;
  v->D3 = v->D2;
  v->D2 = v->LastDelta - v->D1;
  v->D1 = v->LastDelta;
  int predicted = 8 * v->LastChar + v->K1 * v->D1 + v->K2 * v->D2 + v->K3 * v->D3 + v->K4 * v->D4 +
                  v->K5 * UnpChannelDelta;
  predicted = (predicted >> 3) & 0xFF;
  int ch = predicted - delta;

  int e = int(int8_t(delta)) << 3;
  const int inputs[5] = {v->D1, v->D2, v->D3, v->D4, UnpChannelDelta};
  v->Dif[0] += Abs(e);
  for (int i = 0; i < 5; ++i) {
    v->Dif[2 * i + 1] += Abs(e - inputs[i]);
    v->Dif[2 * i + 2] += Abs(e + inputs[i]);
  }
  v->LastDelta = UnpChannelDelta = int8_t(ch - v->LastChar);
  v->LastChar = ch;

  if (v->ByteCount % ADAPT_PERIOD == 0) {
    unsigned best = 0;
    for (unsigned i = 1; i < 11; ++i)
      if (v->Dif[i] < v->Dif[best]) best = i;
    memset(v->Dif, 0, sizeof(v->Dif));
    int* weights[5] = {&v->K1, &v->K2, &v->K3, &v->K4, &v->K5};
    if (best > 0) AdjustWeight(*weights[(best - 1) / 2], best % 2 == 1);
  }
  return uint8_t(ch);
}

static void LzSymbol(unsigned sym) {
  if (sym < 256) {
    Window[UnpPtr++] = uint8_t(sym);
    --Remaining;
  } else if (sym == 256) {
    CopyString20(LastLength, LastDist);
  } else if (sym < 261) {
    uint32_t distance = OldDist[(OldDistPtr - (sym - 256)) & 3];
    unsigned slot = DecodeNumber(Inp, &LL[RC20]);
    uint32_t length = LDecode[slot] + 2;
    if (LBits[slot]) length += Inp.ReadBits(LBits[slot]);
    if (distance >= 0x101) {
      ++length;
      if (distance >= 0x2000) {
        ++length;
        if (distance >= 0x40000) ++length;
      }
    }
    CopyString20(length, distance);
  } else if (sym < 269) {
    unsigned slot = sym - 261;
    CopyString20(2, SDDecode[slot] + 1 + Inp.ReadBits(SDBits[slot]));
  } else {
    unsigned slot = sym - 270;
    uint32_t length = LDecode[slot] + 3;
    if (LBits[slot]) length += Inp.ReadBits(LBits[slot]);
    unsigned dslot = DecodeNumber(Inp, &LL[DC20]);
    uint32_t distance = DDecode[dslot] + 1;
    if (DBits[dslot]) distance += Inp.ReadBits(DBits[dslot]);
    if (distance >= 0x2000) {
      ++length;
      if (distance >= 0x40000) ++length;
    }
    CopyString20(length, distance);
  }
}

void Unpack20(bool solid) {
  UnpInitData(solid);
  if (!UnpReadBuf()) return;
  if (!solid && !ReadTables20()) return;
  Remaining = DestUnpSize - 1;
  while (Remaining >= 0) {
    UnpPtr &= MAXWINMASK;
    if (Inp.InAddr() > ReadTop - 30 && !UnpReadBuf()) break;
    if (((WrPtr - UnpPtr) & MAXWINMASK) < WRITE_MARGIN && WrPtr != UnpPtr) {
      UnpWriteBuf();
      if (OutputFull) break;
    }
    if (UnpAudioBlock) {
      unsigned sym = DecodeNumber(Inp, &LL[MD20 + UnpCurChannel]);
      if (sym == AUDIO_TABLE_SWITCH) {
        if (!ReadTables20()) break;
        continue;
      }
      Window[UnpPtr++] = DecodeAudio(int(sym));
      if (++UnpCurChannel == UnpChannels) UnpCurChannel = 0;
      --Remaining;
      continue;
    }
    unsigned sym = DecodeNumber(Inp, &LL[MC20]);
    if (sym == LZ_TABLE_SWITCH) {
      if (!ReadTables20()) break;
      continue;
    }
    LzSymbol(sym);
  }
  ReadLastTables();
  UnpWriteBuf();
}
