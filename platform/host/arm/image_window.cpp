#include "arm/image_window.h"

#include <sys/mman.h>

#include <cstring>

namespace sim::arm {

namespace {

const uint32_t kPage = 4096;
// Images go at rising addresses and the search wraps at the window's end, so that an address a
// released image had is not soon given to another: a stale pointer into it faults instead of
// running the newer program.
const uint32_t kStep = 64 * 1024;
uint32_t g_next = kWindowBegin;
// Moved host images start in the window's upper half, clear of the places host images are linked
// at in the lower half (cmake/phone_program.cmake).
uint32_t g_next_moved = kWindowBegin + (kWindowEnd - kWindowBegin) / 2;

void* map_at(uint32_t address, uint32_t size) {
  void* want = reinterpret_cast<void*>(uintptr_t(address));
  void* got = mmap(want, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == MAP_FAILED) return nullptr;
  if (got != want) {  // a kernel that takes the flag as a hint
    munmap(got, size);
    return nullptr;
  }
  return got;
}

// Maps `size` bytes at the first free address of the window from `next`, rising and wrapping;
// nullptr when it is full.
uint8_t* claim(uint32_t size, uint32_t& next, uint32_t& address) {
  if (size == 0 || size > kWindowEnd - kWindowBegin) return nullptr;
  address = next;
  for (uint32_t tried = 0; tried < kWindowEnd - kWindowBegin; tried += kStep) {
    if (address + uint64_t(size) > kWindowEnd) address = kWindowBegin;
    if (auto* base = static_cast<uint8_t*>(map_at(address, size))) {
      next = (address + size + kStep - 1) / kStep * kStep;
      return base;
    }
    address += kStep;
  }
  return nullptr;
}

}  // namespace

bool in_window(uint32_t address, uint32_t size) {
  return address >= kWindowBegin && address < kWindowEnd && size <= kWindowEnd - address;
}

bool range_free(uint32_t address, uint32_t size) {
  if (!in_window(address, size) || size == 0) return false;
  void* base = map_at(address, size);
  if (!base) return false;
  munmap(base, size);
  return true;
}

bool find_room(uint32_t size, uint32_t& address) {
  uint8_t* base = claim(size, g_next_moved, address);
  if (!base) return false;
  munmap(base, size);
  return true;
}

bool place_image(std::string_view bytes, const ElfLayout& layout, PlacedImage& out, std::string& error) {
  uint32_t size = (layout.high + kPage - 1) & ~(kPage - 1);
  uint32_t address = 0;
  uint8_t* base = claim(size, g_next, address);
  if (!base) {
    error = size == 0 || size > kWindowEnd - kWindowBegin ? "the image does not fit the program window"
                                              : "no room left in the program window";
    return false;
  }

  for (const ElfSegment& s : layout.loads) std::memcpy(base + s.vaddr, bytes.data() + s.offset, s.filesz);
  for (uint32_t at : layout.relocations) {
    uint32_t word;
    std::memcpy(&word, base + at, 4);
    word += address;
    std::memcpy(base + at, &word, 4);
  }
  out = PlacedImage{address, size, address + layout.entry};
  return true;
}

void remove_image(const PlacedImage& image) { munmap(reinterpret_cast<void*>(uintptr_t(image.begin)), image.size); }

}  // namespace sim::arm
