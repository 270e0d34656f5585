// The unpacking context the decoders share: input buffer and bit reader, the sliding window that
// is also the output ring, and the writers.
#pragma once

#include "frame/frame.h"

#define INBUF_SIZE 0x8000
// Bytes kept readable past InBuf's end: on damaged or cut input the bit reader may run a few
// bytes beyond the valid data before the next refill notices the end.
#define INBUF_SLACK 32
#define READ_PIECE 0x4000
#define WINDOW_BIG 0x400000
#define WINDOW_SMALL 0x100000

extern int in;            // the archive
extern unsigned int err;  // error word of the file services, never inspected

// The compressed input and the read position in it: byte InAddr() (held as a pointer), bit InBit
// (0-7), bits taken most significant first. The decoders' hot loops work on a copy and put it
// back around calls.
struct BitInput {
  uint8_t* InBuf;
  const uint8_t* Pos;  // InBuf + InAddr()
  int InBit;

  int InAddr() const { return int(Pos - InBuf); }
  void SetAddr(int addr) { Pos = InBuf + addr; }
  // The next 16 bits without consuming them.
  unsigned getbits() const {
    uint32_t bits = uint32_t(Pos[0]) << 24 | uint32_t(Pos[1]) << 16 | uint32_t(Pos[2]) << 8 | Pos[3];
    return (bits << InBit) >> 16;
  }
  void addbits(unsigned n) {
    n += InBit;
    Pos += n >> 3;
    InBit = n & 7;
  }
  // n bits, 1 to 16, consumed.
  unsigned ReadBits(unsigned n) {
    unsigned v = getbits() >> (16 - n);
    addbits(n);
    return v;
  }
};

extern BitInput Inp;
extern int ReadTop, ReadBorder;

extern uint8_t* Window;
extern uint32_t MAXWINSIZE, MAXWINMASK;
extern uint32_t UnpPtr, WrPtr;
extern int DestUnpSize;           // the entry's unpacked size, above 0
extern uint32_t WrittenFileSize;  // bytes handed to the writer for this entry

extern uint32_t OldDist[4];
extern unsigned OldDistPtr;
extern uint32_t LastDist, LastLength;

// Allocates InBuf; false without memory. The window comes with the first entry that needs it.
bool UnpackInit(void);
void UnpackFree(void);
void UnpInitData(bool solid);
bool UnpReadBuf(void);
// Writes the window from WrPtr up to UnpPtr, never past the entry's unpacked size; false when
// nothing more is due (the size is reached) or the disk is full.
bool UnpWriteBuf(void);
// Whether the entry's unpack version has a decoder.
bool HasDecoder(int version);
// Whether a window is there that holds what the entry's matches can reach: 4 MB, or 1 MB when
// that cannot be had, allocated at the first call. With the smaller one, an entry whose
// dictionary (file header flags) is larger reaches past it when it continues a solid stream or
// is longer than the window.
bool WindowHolds(int flags, uint32_t unpacked);
void DoUnpack(int version, bool solid);

int fread32(int fd, void* buf, int count, unsigned int* error);
int fwrite32(int fd, const void* buf, int count, unsigned int* error);

