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
extern int outhandle;     // output file of the current entry
extern unsigned int err;  // error word of the file services, never inspected

extern uint8_t* InBuf;
extern int InAddr, InBit, ReadTop, ReadBorder;

extern uint8_t* Window;
extern uint32_t MAXWINSIZE, MAXWINMASK;
extern uint32_t UnpPtr, WrPtr;
extern int DestUnpSize, WrittenFileSize;

extern uint32_t OldDist[4];
extern uint32_t LastDist, LastLength;

// Allocates InBuf and the window (4 MB, or 1 MB when that cannot be had); false without memory.
bool UnpackInit(void);
void UnpackFree(void);
void UnpInitData(bool solid);
bool UnpReadBuf(void);
void UnpWriteBuf(void);
void DoUnpack(int version, bool solid);

int fread32(int fd, void* buf, int count, unsigned int* error);
int fwrite32(int fd, const void* buf, int count, unsigned int* error);

// The next 16 input bits, most significant first, without consuming them.
inline unsigned getbits(void) {
  const uint8_t* p = InBuf + InAddr;
  uint32_t bits = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  return (bits >> (8 - InBit)) & 0xFFFF;
}

inline void addbits(unsigned n) {
  n += InBit;
  InAddr += n >> 3;
  InBit = n & 7;
}
