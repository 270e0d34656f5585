/*
 * Hands out one frame buffer at a fixed address, mapped once on first use, with only one holder at
 * a time.
 */
#include "screen/frame_buffer.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

bool g_held = false;

uint16_t* area() {
  static uint16_t* const mapped = [] {
    void* at = mmap(reinterpret_cast<void*>(kFrameBuffer), kFrameBufferSize, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE, -1, 0);
    if (at != reinterpret_cast<void*>(kFrameBuffer)) {
      std::fprintf(stderr, "phone: the frame buffer's addresses 0x%08X to 0x%08X are taken in this process\n",
                   unsigned(kFrameBuffer), unsigned(kFrameBuffer + kFrameBufferSize - 1));
      std::abort();
    }
    return static_cast<uint16_t*>(at);
  }();
  return mapped;
}

}  // namespace

uint16_t* claim_frame_buffer(size_t pixels) {
  if (g_held || pixels * sizeof(uint16_t) > kFrameBufferSize) return nullptr;
  g_held = true;
  // Each claim zeroes only the requested pixels.
  std::memset(area(), 0, pixels * sizeof(uint16_t));
  return area();
}

void release_frame_buffer(const uint16_t* buffer) {
  // A pointer other than the mapped area leaves the buffer held.
  if (buffer && buffer == area()) g_held = false;
}

}  // namespace sim
