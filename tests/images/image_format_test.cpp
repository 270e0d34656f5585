// Every phone image is what the phone's loader can start: a position-independent 32-bit ARM
// executable entered at main, whose only relocations are relative and which needs nothing from
// outside.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <filesystem>

#include "arm/elf_image.h"
#include "arm/image_window.h"
#include "binutils.h"
#include "phone_images.h"

namespace images {
namespace {

class PhoneImage : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    path_ = image_path(GetParam());
    ASSERT_TRUE(std::filesystem::exists(path_)) << path_;
    elf_ = read_elf(path_);
  }
  std::string path_;
  ElfFacts elf_;
};

TEST_P(PhoneImage, IsALoadableArmExecutable) {
  EXPECT_EQ(elf_.header["Class"], "ELF32");
  EXPECT_EQ(elf_.header["Machine"], "ARM");
  EXPECT_EQ(elf_.header["Type"].substr(0, 4), "DYN ");
  ASSERT_TRUE(elf_.functions.count("main"));
  EXPECT_EQ(std::stoul(elf_.header["Entry point address"], nullptr, 16), elf_.functions["main"]);
  for (const std::string& type : elf_.relocation_types) EXPECT_EQ(type, "R_ARM_RELATIVE");
  for (const std::string& type : elf_.segment_types) EXPECT_NE(type, "INTERP");
  EXPECT_EQ(elf_.undefined_symbols, std::vector<std::string>{});
  // ELF_BEGIN is the ELF header, so it must be the first loaded byte, where the image's block starts.
  ASSERT_FALSE(elf_.loads.empty());
  EXPECT_EQ(elf_.loads.front().offset, 0u);
  EXPECT_EQ(elf_.loads.front().vaddr, 0u);
}

// The loader calls main and nothing else: a constructor or destructor table would never run.
TEST_P(PhoneImage, NeedsNoConstructors) {
  for (const char* table : {".preinit_array", ".init_array", ".fini_array", ".ctors", ".dtors"}) {
    auto it = elf_.section_sizes.find(table);
    EXPECT_TRUE(it == elf_.section_sizes.end() || it->second == 0) << table;
  }
}

// The phone's loader (and the size report, which reads through it) sees the segments readelf
// shows, enters at main, and relocates each word it names by the place it chose.
TEST_P(PhoneImage, LoaderPlacesWhatReadelfShows) {
  std::string bytes = read_bytes(path_);
  sim::arm::ElfLayout layout;
  std::string error;
  ASSERT_TRUE(sim::arm::read_phone_image(bytes, layout, error)) << error;
  ASSERT_EQ(layout.loads.size(), elf_.loads.size());
  for (size_t i = 0; i < layout.loads.size(); ++i) {
    const sim::arm::ElfSegment& ours = layout.loads[i];
    const LoadSegment& theirs = elf_.loads[i];
    EXPECT_EQ(ours.offset, theirs.offset);
    EXPECT_EQ(ours.vaddr, theirs.vaddr);
    EXPECT_EQ(ours.filesz, theirs.filesz);
    EXPECT_EQ(ours.memsz, theirs.memsz);
    EXPECT_EQ(bool(ours.flags & PF_X), theirs.flags.find('E') != std::string::npos) << "segment " << i;
  }
  EXPECT_EQ(layout.entry, elf_.functions["main"]);
  EXPECT_EQ(layout.relocations.empty(), elf_.relocation_types.empty());

  sim::arm::PlacedImage placed;
  ASSERT_TRUE(sim::arm::place_image(bytes, layout, placed, error)) << error;
  EXPECT_GE(placed.begin, sim::arm::kWindowBegin);
  EXPECT_LE(uint64_t(placed.begin) + placed.size, sim::arm::kWindowEnd);
  EXPECT_EQ(placed.entry, placed.begin + elf_.functions["main"]);
  const auto* image = reinterpret_cast<const uint8_t*>(uintptr_t(placed.begin));
  EXPECT_EQ(std::memcmp(image, bytes.data(), 4), 0) << "the ELF header is the image's first byte";
  for (uint32_t at : layout.relocations) {
    uint32_t linked = 0, placed_word = 0;
    for (const sim::arm::ElfSegment& seg : layout.loads)
      if (at >= seg.vaddr && at + 4 <= seg.vaddr + seg.filesz) std::memcpy(&linked, bytes.data() + seg.offset + (at - seg.vaddr), 4);
    std::memcpy(&placed_word, image + at, 4);
    EXPECT_EQ(placed_word, linked + placed.begin) << "word at " << at;
  }
  sim::arm::remove_image(placed);
}

INSTANTIATE_TEST_SUITE_P(Images, PhoneImage, ::testing::ValuesIn(phone_programs()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace images
