/*
 * Passes each entry's bytes to its file and keeps the CRC-32 of what actually reached it.
 * OutputBegin resets that state before an entry; after one short write, the entry's later writes
 * are dropped.
 */
#include "output.h"

#include "unpack.h"

int outhandle = NO_OUTPUT;
uint32_t OutCrc;
bool OutputFull;

// CRC-32 (polynomial 0xEDB88320) four bytes at a time: Crc[k][b] is the CRC of byte b followed by
// k zero bytes.
struct CrcTables {
  uint32_t t[4][256];
};

static constexpr CrcTables MakeCrcTables(void) {
  CrcTables c = {};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t v = i;
    for (int k = 0; k < 8; ++k) v = (v & 1) ? 0xEDB88320u ^ (v >> 1) : v >> 1;
    c.t[0][i] = v;
  }
  for (int k = 1; k < 4; ++k)
    for (uint32_t i = 0; i < 256; ++i) c.t[k][i] = (c.t[k - 1][i] >> 8) ^ c.t[0][c.t[k - 1][i] & 0xFF];
  return c;
}

static constexpr CrcTables Crc = MakeCrcTables();
static_assert(Crc.t[0][1] == 0x77073096u, "CRC-32 table");

static uint32_t Crc32(uint32_t crc, const uint8_t* p, int size) {
  crc = ~crc;
  for (; size >= 4; size -= 4, p += 4) {
    crc ^= p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // Four bytes fold at once; the lowest byte has three bytes after it, so it takes table 3.
    crc = Crc.t[3][crc & 0xFF] ^ Crc.t[2][(crc >> 8) & 0xFF] ^ Crc.t[1][(crc >> 16) & 0xFF] ^ Crc.t[0][crc >> 24];
  }
  for (; size > 0; --size) crc = Crc.t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void OutputBegin(int handle) {
  outhandle = handle;
  OutCrc = 0;
  OutputFull = false;
}

void WriteOutput(const uint8_t* data, int size) {
  if (outhandle == NO_OUTPUT || OutputFull || size <= 0) return;
  int written = fwrite32(outhandle, data, size, &err);
  // Only bytes that reached the file enter the CRC, so a short write shows as a mismatch.
  if (written > 0) OutCrc = Crc32(OutCrc, data, written);
  if (written != size) OutputFull = true;
}
