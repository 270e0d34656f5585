/*
 * Keeps the state the decoders share and sends each entry to the decoder for its version. The
 * state is a bit reader over a refillable input buffer, a power-of-two window that is also the
 * output ring, and the recent match distances. UnpackInit must run first. The window is allocated
 * at the first WindowHolds call, and UnpackFree clears WindowTried so a later call allocates
 * again. Decoders refill input with UnpReadBuf and flush the window with UnpWriteBuf, which stops
 * output at DestUnpSize.
 */
#include "unpack.h"

#include "archive.h"
#include "codes.h"
#include "output.h"
#include "unpack15.h"
#include "unpack20.h"
#include "unpack29.h"

BitInput Inp;
int ReadTop, ReadBorder;
uint8_t* Window;
uint32_t MAXWINSIZE, MAXWINMASK;
uint32_t UnpPtr, WrPtr;
int DestUnpSize;
uint32_t WrittenFileSize;
uint32_t OldDist[4];
unsigned OldDistPtr;
uint32_t LastDist, LastLength;

static bool WindowTried;

bool UnpackInit(void) {
  Inp.InBit = 0;
  Inp.InBuf = static_cast<uint8_t*>(malloc(INBUF_SIZE + INBUF_SLACK));
  if (!Inp.InBuf) return false;
  Inp.SetAddr(0);
  memset(Inp.InBuf, 0, INBUF_SIZE + INBUF_SLACK);
  InitLL();
  return true;
}

static void AllocWindow(void) {
  WindowTried = true;
  MAXWINSIZE = WINDOW_BIG;
  Window = static_cast<uint8_t*>(malloc(MAXWINSIZE));
  if (!Window) {
    MAXWINSIZE = WINDOW_SMALL;
    Window = static_cast<uint8_t*>(malloc(MAXWINSIZE));
  }
  if (!Window) return;
  // Both window sizes are powers of two, so this mask wraps any window position.
  MAXWINMASK = MAXWINSIZE - 1;
  UnpInitData(false);
}

bool WindowHolds(int flags, uint32_t unpacked) {
  if (!WindowTried) AllocWindow();
  if (!Window) return false;
  // The dictionary doubles for each step of the flag field above DICTIONARY_SHIFT.
  uint32_t dictionary = uint32_t(DICTIONARY_MIN) << ((flags & FLAG_DIRECTORY) >> DICTIONARY_SHIFT);
  if (dictionary <= MAXWINSIZE) return true;
  // A larger dictionary still fits when the entry starts fresh and is no longer than the window,
  // because then no match reaches further back than the window.
  return !(flags & FLAG_SOLID) && unpacked <= MAXWINSIZE;
}

bool HasDecoder(int version) {
  return (version >= 10 && version <= 15) || version == 20 || version == 26 || version == 29 || version == 36;
}

void UnpackFree(void) {
  if (Window) mfree(Window);
  if (Inp.InBuf) mfree(Inp.InBuf);
  Window = nullptr;
  Inp.InBuf = nullptr;
  WindowTried = false;
}

void UnpInitData(bool solid) {
  if (!solid) {
    OldDist[0] = OldDist[1] = OldDist[2] = OldDist[3] = 0;
    OldDistPtr = 0;
    LastDist = LastLength = 0;
    memset(Window, 0, MAXWINSIZE);
    WrPtr = UnpPtr = 0;
    UnpInitData20();
    UnpInitData29();
  }
  Inp.InBit = 0;
  Inp.SetAddr(0);
  WrittenFileSize = 0;
  ReadTop = ReadBorder = 0;
}

void DoUnpack(int version, bool solid) {
  switch (version) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      Unpack15(solid);
      break;
    case 20:
    case 26:
      Unpack20(solid);
      break;
    case 29:
    case 36:
      Unpack29(solid);
      break;
    default:  // no decoder: the output stays empty
      break;
  }
}

static int UnpRead(uint8_t* buf, int count) {
  int n = fread32(in, buf, count, &err);
  // A negative result means failure; 0 means end of input, which UnpReadBuf still counts as
  // success.
  return n < 0 ? -1 : n;
}

bool UnpReadBuf(void) {
  int remaining = ReadTop - Inp.InAddr();
  if (remaining < 0) return false;
  // Unread bytes move to the front only past half the buffer. With InAddr 0x5000 and ReadTop
  // 0x8000, 0x3000 bytes move, and up to 0x5000 more are read.
  if (Inp.InAddr() > INBUF_SIZE / 2) {
    if (remaining > 0) memcpy(Inp.InBuf, Inp.Pos, remaining);
    Inp.SetAddr(0);
    ReadTop = remaining;
  }
  int n = UnpRead(Inp.InBuf + ReadTop, (INBUF_SIZE - ReadTop) & ~15);
  if (n > 0) ReadTop += n;
  ReadBorder = ReadTop - 30;
  return n != -1;
}

static void UnpWriteData(const uint8_t* data, uint32_t size) {
  // WrittenFileSize counts the unclipped size, so overshooting DestUnpSize makes UnpWriteBuf
  // return false.
  if (WrittenFileSize >= uint32_t(DestUnpSize)) return;
  uint32_t left = uint32_t(DestUnpSize) - WrittenFileSize;
  WriteOutput(data, int(size < left ? size : left));
  WrittenFileSize += size;
}

bool UnpWriteBuf(void) {
  // UnpPtr behind WrPtr means the ring wrapped, so the tail is written before the head.
  if (UnpPtr < WrPtr) {
    UnpWriteData(Window + WrPtr, MAXWINSIZE - WrPtr);
    UnpWriteData(Window, UnpPtr);
  } else {
    UnpWriteData(Window + WrPtr, UnpPtr - WrPtr);
  }
  WrPtr = UnpPtr;
  return WrittenFileSize <= uint32_t(DestUnpSize) && !OutputFull;
}

// Moves count bytes with a firmware read or write in pieces of at most READ_PIECE bytes; stops at
// the first piece that moves less than asked and returns the sum of what the calls returned.
template <class Buffer, class Service>
static int InPieces(Service move, int fd, Buffer* buf, int count, unsigned int* error) {
  int total = 0;
  Buffer* p = buf;
  while (count > 0) {
    int piece = count < READ_PIECE ? count : READ_PIECE;
    int n = move(fd, p, piece, error);
    total += n;
    // A short piece still counts toward the total.
    if (n != piece) break;
    p += piece;
    count -= piece;
  }
  return total;
}

int fread32(int fd, void* buf, int count, unsigned int* error) {
  return InPieces(fread, fd, static_cast<uint8_t*>(buf), count, error);
}

int fwrite32(int fd, const void* buf, int count, unsigned int* error) {
  return InPieces(fwrite, fd, static_cast<const uint8_t*>(buf), count, error);
}
