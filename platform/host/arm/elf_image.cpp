/*
 * Reads ARM phone images from the raw bytes of a file. read_elf_segments checks the ELF header and
 * gathers the PT_LOAD segments with their address span; read_phone_image builds on it, requiring a
 * position-independent ARM file laid out from address 0 within 64 MB, then walks the dynamic
 * section to collect the R_ARM_RELATIVE words. file_offset turns image addresses back into file
 * bytes, for the entry point and the relocation table. Every read goes through read_at or inside,
 * so a truncated or inconsistent file ends in an error rather than a read past its end.
 */
#include "arm/elf_image.h"

#include <elf.h>

#include <algorithm>
#include <cstring>

namespace sim::arm {

namespace {

// Compares against size - offset only after offset is known to fit, so offset + size cannot
// overflow: a 100-byte file with offset 90 and size 20 gives 20 > 10, false.
bool inside(std::string_view bytes, uint64_t offset, uint64_t size) { return offset <= bytes.size() && size <= bytes.size() - offset; }

}  // namespace

bool file_offset(const ElfLayout& layout, uint32_t vaddr, uint32_t size, uint32_t& offset) {
  // Only a segment's file bytes count, not memsz; the sum is taken in 64 bits so a range near 4 GB
  // cannot wrap.
  for (const ElfSegment& s : layout.loads)
    if (vaddr >= s.vaddr && uint64_t(vaddr) + size <= uint64_t(s.vaddr) + s.filesz) {
      offset = s.offset + (vaddr - s.vaddr);
      return true;
    }
  return false;
}

bool read_elf_segments(std::string_view bytes, ElfLayout& out, std::string& error) {
  Elf32_Ehdr eh;
  if (!read_at(bytes, 0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) {
    error = "not an ELF file";
    return false;
  }
  if (eh.e_ident[EI_CLASS] != ELFCLASS32 || eh.e_ident[EI_DATA] != ELFDATA2LSB) {
    error = "not a 32-bit little-endian ELF file";
    return false;
  }
  if (eh.e_phnum && eh.e_phentsize != sizeof(Elf32_Phdr)) {
    error = "program headers of an unknown size";
    return false;
  }
  out = ElfLayout{};
  out.entry = eh.e_entry;
  // low starts at the maximum so the first segment sets it; both are kept only when a load segment
  // was seen.
  uint64_t low = UINT64_MAX, high = 0;
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    Elf32_Phdr ph;
    if (!read_at(bytes, uint64_t(eh.e_phoff) + uint64_t(i) * sizeof ph, ph)) {
      error = "program header " + std::to_string(i) + " lies past the end of the file";
      return false;
    }
    if (ph.p_type != PT_LOAD) continue;
    out.loads.push_back({ph.p_offset, ph.p_vaddr, ph.p_filesz, ph.p_memsz, ph.p_flags});
    low = std::min<uint64_t>(low, ph.p_vaddr);
    high = std::max<uint64_t>(high, uint64_t(ph.p_vaddr) + ph.p_memsz);
  }
  if (!out.loads.empty()) {
    out.low = uint32_t(low);
    // vaddr plus memsz can pass 4 GB, so the span's end is clamped to 32 bits.
    out.high = uint32_t(std::min<uint64_t>(high, UINT32_MAX));
  }
  return true;
}

bool read_phone_image(std::string_view bytes, ElfLayout& out, std::string& error) {
  if (!read_elf_segments(bytes, out, error)) return false;
  Elf32_Ehdr eh;
  // The header was already read successfully by read_elf_segments, so this read cannot fail.
  read_at(bytes, 0, eh);
  if (eh.e_machine != EM_ARM || eh.e_type != ET_DYN) {
    error = "not a position-independent ARM program";
    return false;
  }
  // low must be 0 because segment addresses are used as offsets from the one address the image is
  // placed at.
  if (out.loads.empty() || out.low != 0 || out.high > (64u << 20)) {
    error = "no load segments from address 0, or more than 64 MB of them";
    return false;
  }
  for (const ElfSegment& s : out.loads)
    if (s.filesz > s.memsz || !inside(bytes, s.offset, s.filesz)) {
      error = "a load segment lies outside the file";
      return false;
    }
  uint32_t entry_offset;
  if (!file_offset(out, out.entry, 4, entry_offset)) {
    error = "the entry point lies outside the image";
    return false;
  }

  // The relocations, found through the dynamic section.
  uint32_t rel = 0, relsz = 0, relent = sizeof(Elf32_Rel);
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    Elf32_Phdr ph;
    // Every header here was read successfully in read_elf_segments.
    read_at(bytes, uint64_t(eh.e_phoff) + uint64_t(i) * sizeof ph, ph);
    if (ph.p_type != PT_DYNAMIC) continue;
    if (!inside(bytes, ph.p_offset, ph.p_filesz)) {
      error = "the dynamic section lies outside the file";
      return false;
    }
    // Stops at DT_NULL or at the end of the segment's bytes, whichever comes first.
    for (uint32_t at = 0; at + sizeof(Elf32_Dyn) <= ph.p_filesz; at += sizeof(Elf32_Dyn)) {
      Elf32_Dyn d;
      read_at(bytes, uint64_t(ph.p_offset) + at, d);
      if (d.d_tag == DT_NULL) break;
      if (d.d_tag == DT_REL) rel = d.d_un.d_ptr;
      if (d.d_tag == DT_RELSZ) relsz = d.d_un.d_val;
      if (d.d_tag == DT_RELENT) relent = d.d_un.d_val;
      if (d.d_tag == DT_RELA || d.d_tag == DT_NEEDED || d.d_tag == DT_JMPREL) {
        error = "dynamic entries the loader does not handle (RELA, NEEDED or PLT relocations)";
        return false;
      }
    }
  }
  // No relocation table leaves nothing to collect.
  if (relsz == 0) return true;
  uint32_t rel_offset;
  if (relent != sizeof(Elf32_Rel) || !file_offset(out, rel, relsz, rel_offset)) {
    error = "the relocation table lies outside the image";
    return false;
  }
  for (uint32_t at = 0; at + sizeof(Elf32_Rel) <= relsz; at += sizeof(Elf32_Rel)) {
    Elf32_Rel r;
    read_at(bytes, uint64_t(rel_offset) + at, r);
    if (ELF32_R_TYPE(r.r_info) != R_ARM_RELATIVE) {
      error = "a relocation of type " + std::to_string(ELF32_R_TYPE(r.r_info)) + " (only R_ARM_RELATIVE is applied)";
      return false;
    }
    // The word must be aligned and lie within the span: with high 0x1000, offset 0xFFC passes and
    // 0x1000 fails.
    if (r.r_offset % 4 || uint64_t(r.r_offset) + 4 > out.high) {
      error = "a relocation outside the image";
      return false;
    }
    out.relocations.push_back(r.r_offset);
  }
  return true;
}

bool find_symbol(std::string_view bytes, const std::string& name, uint32_t& value) {
  Elf32_Ehdr eh;
  // Section headers of another size could not be indexed by sizeof(Elf32_Shdr).
  if (!read_at(bytes, 0, eh) || eh.e_shentsize != sizeof(Elf32_Shdr)) return false;
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    Elf32_Shdr symtab, strtab;
    // sh_link gives the index of the string table that holds this table's names.
    if (!read_at(bytes, uint64_t(eh.e_shoff) + uint64_t(i) * sizeof symtab, symtab) || symtab.sh_type != SHT_SYMTAB ||
        !read_at(bytes, uint64_t(eh.e_shoff) + uint64_t(symtab.sh_link) * sizeof strtab, strtab) ||
        !inside(bytes, symtab.sh_offset, symtab.sh_size) || !inside(bytes, strtab.sh_offset, strtab.sh_size))
      continue;
    std::string_view names = bytes.substr(strtab.sh_offset, strtab.sh_size);
    for (uint32_t at = 0; at + sizeof(Elf32_Sym) <= symtab.sh_size; at += sizeof(Elf32_Sym)) {
      Elf32_Sym sym;
      read_at(bytes, uint64_t(symtab.sh_offset) + at, sym);
      if (sym.st_name >= names.size() || sym.st_shndx == SHN_UNDEF) continue;
      std::string_view candidate = names.substr(sym.st_name);
      // A name ends at its NUL or, lacking one, at the end of the string table.
      if (candidate.substr(0, candidate.find('\0')) == name) {
        value = sym.st_value;
        return true;
      }
    }
  }
  return false;
}

}  // namespace sim::arm
