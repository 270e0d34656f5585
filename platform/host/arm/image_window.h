// Where phone images are placed: in the program window of the phone's address space (from
// 0xA8000000 up to 0xAFFFFFFF), each start at a fresh address, as the phone's loader copies an
// image into memory. Placing copies the load segments, zero-fills the rest and adds the load
// address to every word the image relocates.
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

// false with `error` set when no room is left in the window.
bool place_image(std::string_view bytes, const ElfLayout& layout, PlacedImage& out, std::string& error);
void remove_image(const PlacedImage& image);

}  // namespace sim::arm
