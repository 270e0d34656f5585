// The program window of the phone's address space (from 0xA8000000 up to 0xAFFFFFFF), where
// every program image lies: the phone tells a daemon by its descriptor's address there.
// Phone images are placed each start at a fresh address, as the phone's loader copies an image
// into memory: placing copies the load segments, zero-fills the rest and adds the load address to
// every word the image relocates. Host images are mapped by the host's loader; the window only
// says where they may go (loader.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "arm/elf_image.h"

namespace sim::arm {

struct PlacedImage {
  uint32_t begin = 0;  // ELF_BEGIN: the image's first byte, its ELF header
  uint32_t size = 0;   // whole pages
  uint32_t entry = 0;  // main
};

constexpr uint32_t kWindowBegin = 0xA8000000u;
constexpr uint32_t kWindowEnd = 0xB0000000u;

// Whether [address, address + size) lies inside the window.
bool in_window(uint32_t address, uint32_t size);
// Whether it lies inside the window with nothing mapped there now.
bool range_free(uint32_t address, uint32_t size);
// A free range of `size` bytes for a moved host image at the next fresh address (the window's
// upper half first), left unmapped for the caller to map at once; false when the window is full.
bool find_room(uint32_t size, uint32_t& address);

// false with `error` set when no room is left in the window.
bool place_image(std::string_view bytes, const ElfLayout& layout, PlacedImage& out, std::string& error);
void remove_image(const PlacedImage& image);

}  // namespace sim::arm
