// The window as the decoders' symbol loops hold it, and the checks those loops make between runs
// of symbols.
//
// A loop keeps the window, the decode position and the bit reader in locals: byte stores into
// the window could alias every global and force them to be read again after each byte. It checks
// nothing while the position stays at or below `limit` and the input before its border: up to
// there one more symbol can neither reach a byte not yet written out nor run past the window's
// end, except through the masked copy, which asks for a check at the next symbol.
#pragma once

#include "unpack.h"

#define MAX_MATCH 266  // the longest match of any method (RAR 1.5's long match at distance 256)
// Bytes a fast copy may write past a match's end; the next symbols overwrite them before they
// are written out.
#define COPY_OVERRUN 7
// Free window kept ahead of the decode position at every check: a match with its overrun fits.
#define WRITE_MARGIN (MAX_MATCH + COPY_OVERRUN + 1)

typedef uint32_t __attribute__((aligned(1), may_alias)) UnalignedWord;

struct Output {
  uint8_t* window;
  uint32_t size, mask;
  uint32_t ptr;    // UnpPtr
  uint32_t limit;  // checks wait while ptr stays at or below it

  void Literal(uint8_t byte) { window[ptr++] = byte; }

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
};

// A loop's view of the context, taken from the globals and given back around calls that use them.
struct LoopState {
  Output out;
  BitInput input;
  const uint8_t* border;  // refill once the read position passes it

  void Take(void) {
    out = {Window, MAXWINSIZE, MAXWINMASK, UnpPtr, 0};  // checked at once
    input = Inp;
    border = Inp.InBuf + ReadBorder;
  }
  void Give(void) {
    UnpPtr = out.ptr;
    Inp = input;
  }
  // After a call that moved the globals' read position (a table read).
  void TakeInput(void) {
    input = Inp;
    border = Inp.InBuf + ReadBorder;
  }
  bool Due(void) const { return input.Pos > border || out.ptr > out.limit; }
};

// The largest decode position at which a loop has nothing to do before the next symbol: no wrap
// to mask, and at least WRITE_MARGIN bytes free ahead (or nothing waiting to be written).
inline uint32_t QuietLimit(uint32_t ptr) {
  if (WrPtr > ptr) return WrPtr - WRITE_MARGIN;  // a flush left at least the margin free
  uint32_t free_end = MAXWINSIZE + WrPtr - WRITE_MARGIN;
  return free_end < MAXWINSIZE - 1 ? free_end : MAXWINSIZE - 1;
}

// Masks the position, refills the input, writes out the window when its free part runs short and
// works out the next limit; false when the input is exhausted, the disk is full or more than the
// entry's size has been written. Inlined, so that the loop's state never leaves its registers.
__attribute__((always_inline)) inline bool Checkpoint(LoopState& s) {
  s.out.ptr &= s.out.mask;
  if (s.input.Pos > s.border) {
    Inp = s.input;
    bool more = UnpReadBuf();
    s.TakeInput();
    if (!more) return false;
  }
  if (((WrPtr - s.out.ptr) & s.out.mask) < WRITE_MARGIN && WrPtr != s.out.ptr) {
    UnpPtr = s.out.ptr;
    if (!UnpWriteBuf()) return false;
  }
  s.out.limit = QuietLimit(s.out.ptr);
  return true;
}
