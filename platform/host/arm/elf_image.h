// A phone image as the phone's loader reads it: a 32-bit little-endian ARM ELF file whose load
// segments are placed together at one address, position independent, its only relocations
// R_ARM_RELATIVE (add the load address to a word).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace sim::arm {

struct ElfSegment {
  uint32_t offset;
  uint32_t vaddr;
  uint32_t filesz;
  uint32_t memsz;
  uint32_t flags;  // PF_R, PF_W, PF_X
};

struct ElfLayout {
  uint32_t entry = 0;
  std::vector<ElfSegment> loads;     // PT_LOAD entries in file order
  std::vector<uint32_t> relocations; // addresses (image-relative) of the words to relocate
  uint32_t low = 0, high = 0;        // span of the load segments
};

// A `T` copied from `bytes` at `offset`; false when the file ends before it.
template <class T>
bool read_at(std::string_view bytes, uint64_t offset, T& out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

// The file offset of `size` bytes at image address `vaddr`; false when no load segment's file
// bytes hold them.
bool file_offset(const ElfLayout& layout, uint32_t vaddr, uint32_t size, uint32_t& offset);

// The load segments of any 32-bit little-endian ELF file; false with `error` set when it is none
// or a header lies outside the file.
bool read_elf_segments(std::string_view bytes, ElfLayout& out, std::string& error);

// Everything the loader needs of a phone image; false with `error` set when the file is not one
// (another machine, no load segment, a relocation the loader does not apply, anything outside
// the file or the image).
bool read_phone_image(std::string_view bytes, ElfLayout& out, std::string& error);

// The image-relative address of the symbol `name` in the file's symbol table (kept in the phone
// images); false when there is none.
bool find_symbol(std::string_view bytes, const std::string& name, uint32_t& value);

}  // namespace sim::arm
