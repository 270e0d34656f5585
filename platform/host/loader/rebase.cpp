/*
 * Reads a 32-bit x86 shared object's headers into a Layout; linked_range reports the page-rounded
 * span its load segments are linked at. rebase_image rewrites the file bytes in place, shifting
 * every address by one delta: dynamic table entries, the words that REL and JMPREL relocations fix
 * up along with their offsets, symbol values, allocated section addresses, program headers and the
 * entry point. Relocation tables are found through dynamic entries read before they are shifted,
 * and the file offsets are worked out from the layout as it was linked. A dynamic tag or
 * relocation type it does not know stops the move with an error.
 */
#include "loader/rebase.h"

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "arm/elf_image.h"

namespace sim {

namespace {

using arm::file_offset;
using arm::read_at;

const uint32_t kPage = 4096;

// Copies the value's raw bytes with no bounds check of its own.
template <class T>
void write_at(std::string& bytes, uint64_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Example: 4096 prints as "0x1000".
std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

struct Layout {
  Elf32_Ehdr header{};
  std::vector<Elf32_Phdr> segments;  // every program header, for the move
  arm::ElfLayout elf;  // its load segments
  LinkedRange range;
};

// The header must be a little-endian 32-bit i386 ET_DYN with standard program header entries.
// Example: segments spanning 0x1234 to 0x5001 give the range 0x1000 to 0x6000.
bool read_layout(std::string_view bytes, Layout& out, std::string& error) {
  Elf32_Ehdr& h = out.header;
  if (!read_at(bytes, 0, h) || std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS32 ||
      h.e_ident[EI_DATA] != ELFDATA2LSB || h.e_type != ET_DYN || h.e_machine != EM_386 ||
      h.e_phentsize != sizeof(Elf32_Phdr)) {
    error = "not a 32-bit x86 shared object";
    return false;
  }
  if (!arm::read_elf_segments(bytes, out.elf, error)) return false;
  // Rejecting high above UINT32_MAX - kPage keeps the rounding up in the range below from wrapping
  // past 32 bits.
  if (out.elf.loads.empty() || out.elf.high > UINT32_MAX - kPage) {
    error = "no load segments";
    return false;
  }
  out.segments.resize(h.e_phnum);
  for (unsigned i = 0; i < h.e_phnum; ++i) read_at(bytes, h.e_phoff + uint64_t(i) * sizeof(Elf32_Phdr), out.segments[i]);
  out.range = {out.elf.low / kPage * kPage, (out.elf.high + kPage - 1) / kPage * kPage};
  return true;
}

// Tags whose value is an address in the image; those values are shifted by the delta.
bool is_address_tag(Elf32_Sword tag) {
  switch (tag) {
    case DT_PLTGOT: case DT_HASH: case DT_STRTAB: case DT_SYMTAB: case DT_INIT: case DT_FINI: case DT_REL:
    case DT_JMPREL: case DT_INIT_ARRAY: case DT_FINI_ARRAY: case DT_PREINIT_ARRAY: case DT_GNU_HASH:
    case DT_VERSYM: case DT_VERNEED: case DT_VERDEF:
      return true;
    default:
      return false;
  }
}

// Tags holding sizes, counts, flags or string offsets, which stay as they are. A tag in neither
// list makes rebase_image refuse the move.
bool is_value_tag(Elf32_Sword tag) {
  switch (tag) {
    case DT_NEEDED: case DT_PLTRELSZ: case DT_STRSZ: case DT_SYMENT: case DT_SONAME: case DT_RPATH:
    case DT_SYMBOLIC: case DT_RELSZ: case DT_RELENT: case DT_PLTREL: case DT_DEBUG: case DT_TEXTREL:
    case DT_BIND_NOW: case DT_INIT_ARRAYSZ: case DT_FINI_ARRAYSZ: case DT_PREINIT_ARRAYSZ: case DT_RUNPATH:
    case DT_FLAGS: case DT_FLAGS_1: case DT_RELCOUNT: case DT_VERNEEDNUM: case DT_VERDEFNUM:
      return true;
    default:
      return false;
  }
}

// Shifts the places of a REL table and the words its relative relocations fix up.
bool move_relocations(std::string& bytes, const Layout& layout, uint32_t table, uint32_t size, uint32_t delta,
                      std::string& error) {
  // The table must hold whole Elf32_Rel entries and lie in the file through the load segments.
  // Each target word must also lie there, so every read and write below stays inside bytes.
  uint32_t at;
  if (size % sizeof(Elf32_Rel) != 0 || !file_offset(layout.elf, table, size, at)) {
    error = "its relocation table lies outside the file";
    return false;
  }
  for (uint64_t end = at + size; at < end; at += sizeof(Elf32_Rel)) {
    Elf32_Rel rel;
    read_at(bytes, at, rel);
    unsigned type = ELF32_R_TYPE(rel.r_info);
    uint32_t word_at;
    if (!file_offset(layout.elf, rel.r_offset, 4, word_at)) {
      error = "a relocation at " + hex(rel.r_offset) + " lies outside the file";
      return false;
    }
    // RELATIVE, JMP_SLOT and IRELATIVE words hold addresses inside the image, so they move with
    // it. Symbol-based types keep their addend, because the symbol's own value is shifted
    // elsewhere.
    switch (type) {
      case R_386_RELATIVE:
      case R_386_JMP_SLOT:  // the lazy entry: an address in the image's own PLT
      case R_386_IRELATIVE: {
        uint32_t word = 0;
        read_at(bytes, word_at, word);
        write_at(bytes, word_at, word + delta);
        break;
      }
      case R_386_NONE:
      case R_386_32:
      case R_386_PC32:
      case R_386_GLOB_DAT:  // symbol-relative: the symbol moves, the addend stays
        break;
      default:
        error = "relocation type " + std::to_string(type) + " cannot be moved";
        return false;
    }
    // The entry's own offset is shifted after the word was fixed at its old file offset; the file
    // offset itself does not change.
    rel.r_offset += delta;
    write_at(bytes, at, rel);
  }
  return true;
}

}  // namespace

bool linked_range(std::string_view bytes, LinkedRange& out, std::string& error) {
  Layout layout;
  if (!read_layout(bytes, layout, error)) return false;
  out = layout.range;
  return true;
}

bool rebase_image(std::string& bytes, uint32_t base, std::string& error) {
  Layout layout;
  if (!read_layout(bytes, layout, error)) return false;
  // base must be page-aligned, and the image must end at or below 4 GiB when placed there.
  if (base % kPage != 0 || uint64_t(base) + (layout.range.end - layout.range.begin) > UINT32_MAX) {
    error = "cannot be placed at " + hex(base);
    return false;
  }
  // Unsigned arithmetic wraps, so moving down works too. From 0xA8010000 to 0xA8000000 the delta
  // is 0xFFFF0000, and 0xA8010010 plus that delta is 0xA8000010.
  const uint32_t delta = base - layout.range.begin;
  const Elf32_Ehdr& h = layout.header;

  // The dynamic table: its addresses are read at the old layout, then shifted.
  const Elf32_Phdr* dynamic = nullptr;
  // If several PT_DYNAMIC headers exist, the last one is used.
  for (const Elf32_Phdr& p : layout.segments)
    if (p.p_type == PT_DYNAMIC) dynamic = &p;
  if (!dynamic) {
    error = "no dynamic table";
    return false;
  }
  uint32_t rel = 0, rel_size = 0, jmprel = 0, jmprel_size = 0;
  bool ended = false;
  // Entries are read up to DT_NULL. One that reaches past the segment's file size means the table
  // has no end. REL and JMPREL are recorded here at their old addresses, which is what file_offset
  // on the old layout needs.
  for (uint64_t at = dynamic->p_offset; !ended; at += sizeof(Elf32_Dyn)) {
    Elf32_Dyn entry;
    if (at + sizeof entry > uint64_t(dynamic->p_offset) + dynamic->p_filesz || !read_at(bytes, at, entry)) {
      error = "its dynamic table has no end";
      return false;
    }
    switch (entry.d_tag) {
      // DT_NULL stops the loop before the tag checks below, so it is neither shifted nor refused.
      case DT_NULL: ended = true; continue;
      case DT_REL: rel = entry.d_un.d_ptr; break;
      case DT_RELSZ: rel_size = entry.d_un.d_val; break;
      case DT_JMPREL: jmprel = entry.d_un.d_ptr; break;
      case DT_PLTRELSZ: jmprel_size = entry.d_un.d_val; break;
      case DT_PLTREL:
        // Only REL PLT relocations are handled; an image with RELA ones is refused.
        if (entry.d_un.d_val != DT_REL) {
          error = "its PLT relocations are not REL";
          return false;
        }
        break;
    }
    // Each address entry is written back shifted as soon as it is read, so it is rewritten in
    // place.
    if (is_address_tag(entry.d_tag)) {
      entry.d_un.d_ptr += delta;
      write_at(bytes, at, entry);
    } else if (!is_value_tag(entry.d_tag)) {
      error = "dynamic entry " + hex(uint32_t(entry.d_tag)) + " cannot be moved";
      return false;
    }
  }
  // Both tables are moved only after the whole dynamic table has been read; a size of zero means
  // that table is absent.
  if ((rel_size && !move_relocations(bytes, layout, rel, rel_size, delta, error)) ||
      (jmprel_size && !move_relocations(bytes, layout, jmprel, jmprel_size, delta, error)))
    return false;

  // Sections: addresses of the loaded ones, the symbols defined in them, and the line tables hidden.
  if (h.e_shoff == 0 || h.e_shentsize != sizeof(Elf32_Shdr)) {
    error = "no section headers";
    return false;
  }
  // Symbol tables and section addresses are found through the section headers, so an image without
  // them cannot be moved.
  std::vector<Elf32_Shdr> sections(h.e_shnum);
  for (unsigned i = 0; i < h.e_shnum; ++i)
    if (!read_at(bytes, h.e_shoff + uint64_t(i) * sizeof(Elf32_Shdr), sections[i])) {
      error = "its section headers are cut short";
      return false;
    }
  // The section-name table is used only if its index is in range; without it no section is hidden.
  const Elf32_Shdr* names = h.e_shstrndx < sections.size() ? &sections[h.e_shstrndx] : nullptr;
  for (unsigned i = 0; i < sections.size(); ++i) {
    Elf32_Shdr s = sections[i];
    // Symbols defined in allocated sections are shifted. Undefined ones, those with a special
    // index such as SHN_ABS (at or above the section count), those in non-allocated sections, and
    // TLS symbols (offsets inside the TLS block) are kept.
    if (s.sh_type == SHT_DYNSYM || s.sh_type == SHT_SYMTAB) {
      if (uint64_t(s.sh_offset) + s.sh_size > bytes.size()) {
        error = "its symbol table lies outside the file";
        return false;
      }
      for (uint64_t at = s.sh_offset; at + sizeof(Elf32_Sym) <= uint64_t(s.sh_offset) + s.sh_size;
           at += sizeof(Elf32_Sym)) {
        Elf32_Sym sym;
        read_at(bytes, at, sym);
        bool in_loaded = sym.st_shndx != SHN_UNDEF && sym.st_shndx < sections.size() &&
                         (sections[sym.st_shndx].sh_flags & SHF_ALLOC);
        if (!in_loaded || ELF32_ST_TYPE(sym.st_info) == STT_TLS) continue;
        sym.st_value += delta;
        write_at(bytes, at, sym);
      }
    }
    // Allocated sections move with the image. A non-allocated section whose name starts with
    // ".debug" gets name index 0, so it no longer shows under that name.
    if (s.sh_flags & SHF_ALLOC) {
      s.sh_addr += delta;
    } else if (names && s.sh_name < names->sh_size) {
      uint64_t name_at = uint64_t(names->sh_offset) + s.sh_name;
      if (name_at < bytes.size() && bytes.compare(name_at, 6, ".debug") == 0) s.sh_name = 0;
    }
    // Every section header is written back, changed or not.
    write_at(bytes, h.e_shoff + uint64_t(i) * sizeof(Elf32_Shdr), s);
  }

  // PT_GNU_STACK is left as it is; every other program header is shifted in both vaddr and paddr.
  for (unsigned i = 0; i < h.e_phnum; ++i) {
    Elf32_Phdr p = layout.segments[i];
    if (p.p_type == PT_GNU_STACK) continue;
    p.p_vaddr += delta;
    p.p_paddr += delta;
    write_at(bytes, h.e_phoff + uint64_t(i) * sizeof p, p);
  }
  Elf32_Ehdr moved = h;
  // An entry of 0 means the object has none, and it stays 0.
  if (moved.e_entry) moved.e_entry += delta;
  write_at(bytes, 0, moved);
  return true;
}

}  // namespace sim
