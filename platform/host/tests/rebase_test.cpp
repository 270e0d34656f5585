// Moving a host image: what cannot be moved is refused with its reason, never moved half. (A moved
// copy that runs is shown by the lifecycle tests: every second copy of a program is moved.)
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "loader/rebase.h"

namespace {

std::string probe_image() {
  std::ifstream in(PHONE_HOST_DIR "/Probe.so", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class T>
T read(const std::string& bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

template <class T>
void write(std::string& bytes, size_t at, const T& value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The file offset of the dynamic table's first entry with `tag`.
size_t dynamic_entry(const std::string& bytes, Elf32_Sword tag) {
  auto h = read<Elf32_Ehdr>(bytes, 0);
  for (unsigned i = 0; i < h.e_phnum; ++i) {
    auto p = read<Elf32_Phdr>(bytes, h.e_phoff + i * sizeof(Elf32_Phdr));
    if (p.p_type != PT_DYNAMIC) continue;
    for (size_t at = p.p_offset;; at += sizeof(Elf32_Dyn))
      if (read<Elf32_Dyn>(bytes, at).d_tag == tag) return at;
  }
  return 0;
}

// The file offset of the first relocation of the image's REL table.
size_t first_relocation(const std::string& bytes) {
  sim::LinkedRange range;
  std::string error;
  sim::linked_range(bytes, range, error);
  return read<Elf32_Dyn>(bytes, dynamic_entry(bytes, DT_REL)).d_un.d_ptr - range.begin;
}

TEST(Rebase, RefusesWhatItCannotMove) {
  const std::string probe = probe_image();
  ASSERT_GT(probe.size(), sizeof(Elf32_Ehdr));
  sim::LinkedRange range;
  std::string error;
  ASSERT_TRUE(sim::linked_range(probe, range, error)) << error;

  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    uint32_t base;
    const char* reason;
  };
  const Case cases[] = {
      {"not an ELF file", [](std::string& b) { b = "#!/bin/sh\n"; }, 0xA8000000, "not a 32-bit x86 shared object"},
      {"a 64-bit object", [](std::string& b) { b[EI_CLASS] = ELFCLASS64; }, 0xA8000000,
       "not a 32-bit x86 shared object"},
      {"an executable", [](std::string& b) { write<Elf32_Half>(b, offsetof(Elf32_Ehdr, e_type), ET_EXEC); },
       0xA8000000, "not a 32-bit x86 shared object"},
      {"a base inside a page", [](std::string&) {}, 0xA8000010, "cannot be placed at 0xA8000010"},
      {"a base past the address space", [](std::string&) {}, 0xFFFFF000, "cannot be placed at 0xFFFFF000"},
      {"RELA relocations",
       [](std::string& b) { write<Elf32_Sword>(b, dynamic_entry(b, DT_NULL), DT_RELA); }, 0xA8000000,
       "dynamic entry 0x7 cannot be moved"},
      {"a thread-local relocation",
       [](std::string& b) {
         size_t at = first_relocation(b);
         auto rel = read<Elf32_Rel>(b, at);
         rel.r_info = ELF32_R_INFO(ELF32_R_SYM(rel.r_info), R_386_TLS_TPOFF);
         write(b, at, rel);
       },
       0xA8000000, "relocation type 14 cannot be moved"},
      {"a relocation outside the file",
       [](std::string& b) {
         size_t at = first_relocation(b);
         auto rel = read<Elf32_Rel>(b, at);
         rel.r_offset = 0x7FFFFFF0;
         write(b, at, rel);
       },
       0xA8000000, "a relocation at 0x7FFFFFF0 lies outside the file"},
  };
  for (const Case& c : cases) {
    std::string bytes = probe;
    c.damage(bytes);
    std::string why;
    EXPECT_FALSE(sim::rebase_image(bytes, c.base, why)) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;
  }
}

// Moved and moved back, the image is what it was but for the hidden line tables: every shift is
// undone by the opposite one, so none touched a byte that is not an address.
TEST(Rebase, MovingThereAndBackRestoresTheImage) {
  const std::string probe = probe_image();
  sim::LinkedRange linked, moved_range;
  std::string error;
  ASSERT_TRUE(sim::linked_range(probe, linked, error)) << error;
  std::string moved = probe;
  ASSERT_TRUE(sim::rebase_image(moved, 0xAFE00000, error)) << error;
  ASSERT_TRUE(sim::linked_range(moved, moved_range, error)) << error;
  EXPECT_EQ(moved_range.begin, 0xAFE00000u);
  EXPECT_EQ(moved_range.end - moved_range.begin, linked.end - linked.begin);
  EXPECT_NE(moved, probe);

  ASSERT_TRUE(sim::rebase_image(moved, linked.begin, error)) << error;
  size_t headers = read<Elf32_Ehdr>(probe, 0).e_shoff;
  EXPECT_EQ(moved.substr(0, headers), probe.substr(0, headers));
}

}  // namespace
