#include "elf_segments.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace imgsize {

bool read_layout(const std::string& path, ImageLayout& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Elf32_Ehdr eh;
  if (bytes.size() < sizeof eh || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
    error = path + " is not an ELF file";
    return false;
  }
  std::memcpy(&eh, bytes.data(), sizeof eh);
  if (eh.e_ident[EI_CLASS] != ELFCLASS32 || eh.e_ident[EI_DATA] != ELFDATA2LSB) {
    error = path + " is not a 32-bit little-endian ELF file";
    return false;
  }
  if (eh.e_phnum && eh.e_phentsize != sizeof(Elf32_Phdr)) {
    error = path + " has program headers of an unknown size";
    return false;
  }
  out = ImageLayout{};
  out.file_size = bytes.size();
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    uint64_t at = uint64_t(eh.e_phoff) + uint64_t(i) * sizeof(Elf32_Phdr);
    if (at + sizeof(Elf32_Phdr) > bytes.size()) {
      error = path + ": program header " + std::to_string(i) + " lies past the end of the file";
      return false;
    }
    Elf32_Phdr ph;
    std::memcpy(&ph, bytes.data() + at, sizeof ph);
    if (ph.p_type == PT_LOAD) out.loads.push_back({ph.p_offset, ph.p_vaddr, ph.p_filesz, ph.p_memsz, ph.p_flags});
  }
  return true;
}

Sizes summarize(const ImageLayout& layout) {
  Sizes s;
  if (layout.loads.empty()) return s;
  uint64_t low = UINT64_MAX, high = 0;
  for (const Segment& seg : layout.loads) {
    (seg.flags & PF_X ? s.code : s.data) += seg.filesz;
    s.bss += seg.memsz > seg.filesz ? seg.memsz - seg.filesz : 0;
    low = std::min<uint64_t>(low, seg.vaddr);
    high = std::max<uint64_t>(high, uint64_t(seg.vaddr) + seg.memsz);
  }
  s.memory = high - low;
  return s;
}

}  // namespace imgsize
