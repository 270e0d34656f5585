// The sizes of a phone image as the phone's loader places it (arm/elf_image.h reads it).
#pragma once

#include <cstdint>

#include "arm/elf_image.h"

namespace imgsize {

struct Sizes {
  uint64_t code = 0;    // file bytes of executable segments: code, read-only data, relocations
  uint64_t data = 0;    // file bytes of writable segments
  uint64_t bss = 0;     // zero-filled bytes past the file bytes
  uint64_t memory = 0;  // span the loader allocates, lowest to highest loaded address
};

Sizes summarize(const sim::arm::ElfLayout& layout);

}  // namespace imgsize
