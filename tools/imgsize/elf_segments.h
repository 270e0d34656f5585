// The loadable segments of a phone image (32-bit little-endian ELF), as the loader sees them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imgsize {

struct Segment {
  uint32_t offset;
  uint32_t vaddr;
  uint32_t filesz;
  uint32_t memsz;
  uint32_t flags;  // PF_R, PF_W, PF_X
};

struct ImageLayout {
  uint64_t file_size = 0;
  std::vector<Segment> loads;  // PT_LOAD entries in file order
};

// Reads the program headers of `path`; false with `error` set when it is not a readable 32-bit
// little-endian ELF file or a header lies outside the file.
bool read_layout(const std::string& path, ImageLayout& out, std::string& error);

struct Sizes {
  uint64_t code = 0;    // file bytes of executable segments: code, read-only data, relocations
  uint64_t data = 0;    // file bytes of writable segments
  uint64_t bss = 0;     // zero-filled bytes past the file bytes
  uint64_t memory = 0;  // span the loader allocates, lowest to highest loaded address
};

Sizes summarize(const ImageLayout& layout);

}  // namespace imgsize
