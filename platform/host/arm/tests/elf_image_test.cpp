// What the loader refuses to place: anything but a position-independent ARM program whose
// every part lies inside the file and whose relocations it knows. (Every image the build makes
// is placed in tests/images.)
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "arm/elf_image.h"

namespace {

// A file that cannot be opened gives an empty string, which the tests' first assertions reject.
std::string probe_image() {
  std::ifstream in(std::string(PHONE_ARM_DIR) + "/tests/ArmProbe.elf", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A typed view at an offset into the string. Writing through it damages that copy in place.
template <class T>
T* at(std::string& bytes, size_t offset) {
  return reinterpret_cast<T*>(bytes.data() + offset);
}

Elf32_Ehdr* header(std::string& bytes) { return at<Elf32_Ehdr>(bytes, 0); }
// The first program header of the given type, or null when there is none.
Elf32_Phdr* program_header(std::string& bytes, unsigned type) {
  for (unsigned i = 0; i < header(bytes)->e_phnum; ++i) {
    auto* ph = at<Elf32_Phdr>(bytes, header(bytes)->e_phoff + i * sizeof(Elf32_Phdr));
    if (ph->p_type == type) return ph;
  }
  return nullptr;
}

// The first relocation of the image, found through its dynamic section.
Elf32_Rel* first_relocation(std::string& bytes) {
  // The image must have a dynamic segment, since it is used without a check. Its entries are
  // walked up to DT_NULL.
  Elf32_Phdr* dynamic = program_header(bytes, PT_DYNAMIC);
  for (auto* d = at<Elf32_Dyn>(bytes, dynamic->p_offset); d->d_tag != DT_NULL; ++d)
    if (d->d_tag == DT_REL) return at<Elf32_Rel>(bytes, d->d_un.d_ptr);  // placed at its file offset
  return nullptr;
}

// Each case damages a fresh copy of a good image in one way, and read_phone_image must refuse it
// with a message.
TEST(ElfImage, DamagedOrForeignImagesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"cut off inside the header", [](std::string& b) { b.resize(20); }},
      {"not ELF", [](std::string& b) { b[1] = 'X'; }},
      {"64-bit", [](std::string& b) { b[EI_CLASS] = ELFCLASS64; }},
      {"another machine", [](std::string& b) { header(b)->e_machine = EM_386; }},
      {"not position independent", [](std::string& b) { header(b)->e_type = ET_EXEC; }},
      {"a segment past the end of the file", [](std::string& b) { program_header(b, PT_LOAD)->p_filesz = 0x7FFFFFF0; }},
      {"more in the file than in memory", [](std::string& b) {
         Elf32_Phdr* load = program_header(b, PT_LOAD);
         load->p_memsz = load->p_filesz - 4;
       }},
      {"the entry point outside the image", [](std::string& b) { header(b)->e_entry = 0x7FFF0000; }},
      {"a relocation the loader does not apply", [](std::string& b) {
         Elf32_Rel* rel = first_relocation(b);
         rel->r_info = ELF32_R_INFO(0, R_ARM_ABS32);
       }},
      {"a relocation outside the image", [](std::string& b) { first_relocation(b)->r_offset = 0x7FFFFF00; }},
  };
  // The good image must read cleanly and have a relocation. Otherwise the two relocation cases
  // would dereference null.
  std::string good = probe_image();
  ASSERT_GT(good.size(), 1000u);
  sim::arm::ElfLayout layout;
  std::string error;
  ASSERT_TRUE(sim::arm::read_phone_image(good, layout, error)) << error;
  ASSERT_NE(first_relocation(good), nullptr);
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    // Cleared for each case, so a non-empty error comes from this read.
    error.clear();
    EXPECT_FALSE(sim::arm::read_phone_image(bytes, layout, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// main's value must equal the layout's entry. Names match exactly: the prefix "probe_mi" finds
// nothing.
TEST(ElfImage, SymbolsAreFoundByName) {
  std::string bytes = probe_image();
  sim::arm::ElfLayout layout;
  std::string error;
  ASSERT_TRUE(sim::arm::read_phone_image(bytes, layout, error)) << error;
  uint32_t main_at = 0, mix_at = 0, none = 0;
  EXPECT_TRUE(sim::arm::find_symbol(bytes, "main", main_at));
  EXPECT_EQ(main_at, layout.entry);
  EXPECT_TRUE(sim::arm::find_symbol(bytes, "probe_mix", mix_at));
  EXPECT_NE(mix_at, main_at);
  EXPECT_LT(mix_at, layout.high);
  EXPECT_FALSE(sim::arm::find_symbol(bytes, "probe_mi", none));
  EXPECT_FALSE(sim::arm::find_symbol(bytes, "no_such_function", none));
}

}  // namespace
