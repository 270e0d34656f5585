#include "unpack20.h"

#include "codes.h"
#include "window.h"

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

// Reads the table set a switch symbol announces; false when that fails.
static inline bool SwitchTables(LoopState& s) {
  s.Give();
  bool read = ReadTables20();
  s.TakeInput();
  return read;
}

static inline void Match(LoopState& s, int& remaining, uint32_t length, uint32_t distance) {
  OldDist[OldDistPtr++ & 3] = distance;
  LastDist = distance;
  LastLength = length;
  remaining -= int(length);
  s.out.CopyString(length, distance);
}

// LZ symbols until a table switch (true) or the entry's end, or the end of its input or output
// (false); `remaining` counts the bytes still due, minus one.
static bool LzRun(LoopState& s, int& remaining) {
  while (remaining >= 0) {
    if (s.Due() && !Checkpoint(s)) return false;
    unsigned sym = DecodeNumber(s.input, &LL[MC20]);
    if (sym < 256) {
      s.out.Literal(uint8_t(sym));
      --remaining;
    } else if (sym == 256) {
      Match(s, remaining, LastLength, LastDist);
    } else if (sym < 261) {
      uint32_t distance = OldDist[(OldDistPtr - (sym - 256)) & 3];
      unsigned slot = DecodeNumber(s.input, &LL[RC20]);
      uint32_t length = LDecode[slot] + 2;
      if (LBits[slot]) length += s.input.ReadBits(LBits[slot]);
      if (distance >= 0x101) {
        ++length;
        if (distance >= 0x2000) {
          ++length;
          if (distance >= 0x40000) ++length;
        }
      }
      Match(s, remaining, length, distance);
    } else if (sym < 269) {
      unsigned slot = sym - 261;
      Match(s, remaining, 2, SDDecode[slot] + 1 + s.input.ReadBits(SDBits[slot]));
    } else if (sym == LZ_TABLE_SWITCH) {
      return SwitchTables(s);
    } else {
      unsigned slot = sym - 270;
      uint32_t length = LDecode[slot] + 3;
      if (LBits[slot]) length += s.input.ReadBits(LBits[slot]);
      unsigned dslot = DecodeNumber(s.input, &LL[DC20]);
      uint32_t distance = DDecode[dslot] + 1;
      if (DBits[dslot]) distance += s.input.ReadBits(DBits[dslot]);
      if (distance >= 0x2000) {
        ++length;
        if (distance >= 0x40000) ++length;
      }
      Match(s, remaining, length, distance);
    }
  }
  return false;
}

static inline int Abs(int v) { return v < 0 ? -v : v; }

// Every 32 bytes of a channel: the weight whose move would have made the smallest error sum moves
// by one (index 0, no move, wins ties), and the sums start again.
static void AdaptWeights(AudioVariables& v) {
  unsigned best = 0;
  for (unsigned i = 1; i < 11; ++i)
    if (v.Dif[i] < v.Dif[best]) best = i;
  for (unsigned i = 0; i < 11; ++i) v.Dif[i] = 0;
  if (best == 0) return;
  int* weights[5] = {&v.K1, &v.K2, &v.K3, &v.K4, &v.K5};
  int& weight = *weights[(best - 1) / 2];
  if (best % 2 == 1) {
    if (weight >= WEIGHT_MIN) --weight;
  } else if (weight < WEIGHT_MAX) {
    ++weight;
  }
}

// One multimedia byte of channel `v` from its stored prediction error `delta`. `channel_delta` is
// the last delta of any channel, an input of every channel's prediction.
static inline uint8_t DecodeAudio(AudioVariables& v, int delta, int& channel_delta) {
  ++v.ByteCount;
  int d1 = v.LastDelta, d2 = v.LastDelta - v.D1, d3 = v.D2, d4 = v.D3;
  v.D4 = d4, v.D3 = d3, v.D2 = d2, v.D1 = d1;
  int predicted = 8 * v.LastChar + v.K1 * d1 + v.K2 * d2 + v.K3 * d3 + v.K4 * d4 + v.K5 * channel_delta;
  int ch = ((predicted >> 3) & 0xFF) - delta;

  int e = int(int8_t(delta)) << 3;
  v.Dif[0] += Abs(e);
  v.Dif[1] += Abs(e - d1);
  v.Dif[2] += Abs(e + d1);
  v.Dif[3] += Abs(e - d2);
  v.Dif[4] += Abs(e + d2);
  v.Dif[5] += Abs(e - d3);
  v.Dif[6] += Abs(e + d3);
  v.Dif[7] += Abs(e - d4);
  v.Dif[8] += Abs(e + d4);
  v.Dif[9] += Abs(e - channel_delta);
  v.Dif[10] += Abs(e + channel_delta);
  v.LastDelta = channel_delta = int8_t(ch - v.LastChar);
  v.LastChar = ch;
  if (v.ByteCount % ADAPT_PERIOD == 0) AdaptWeights(v);
  return uint8_t(ch);
}

// Multimedia bytes until a table switch (true) or the entry's end, or the end of its input or
// output (false). The channels' predictors work on a copy held by this loop.
static bool AudioRun(LoopState& s, int& remaining) {
  AudioVariables audio[MAX_CHANNELS];
  for (int c = 0; c < MAX_CHANNELS; ++c) audio[c] = AudV[c];
  int channel = UnpCurChannel, channel_delta = UnpChannelDelta;
  const int channels = UnpChannels;
  bool more = false;
  while (remaining >= 0) {
    if (s.Due() && !Checkpoint(s)) break;
    unsigned sym = DecodeNumber(s.input, &LL[MD20 + channel]);
    if (sym == AUDIO_TABLE_SWITCH) {
      more = true;
      break;
    }
    s.out.Literal(DecodeAudio(audio[channel], int(sym), channel_delta));
    if (++channel == channels) channel = 0;
    --remaining;
  }
  for (int c = 0; c < MAX_CHANNELS; ++c) AudV[c] = audio[c];
  UnpCurChannel = channel;
  UnpChannelDelta = channel_delta;
  return more && SwitchTables(s);
}

void Unpack20(bool solid) {
  UnpInitData(solid);
  if (!UnpReadBuf()) return;
  if (!solid && !ReadTables20()) return;
  LoopState s;
  s.Take();
  int remaining = DestUnpSize - 1;
  for (bool more = true; more;) more = UnpAudioBlock ? AudioRun(s, remaining) : LzRun(s, remaining);
  s.Give();
  ReadLastTables();
  UnpWriteBuf();
}
