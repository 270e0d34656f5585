// Every phone image is what the phone's loader can start: a position-independent 32-bit ARM
// executable entered at main, whose only relocations are relative and which needs nothing from
// outside.
#include <gtest/gtest.h>

#include <elf.h>

#include <filesystem>

#include "binutils.h"
#include "elf_segments.h"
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

TEST_P(PhoneImage, SizeReportReadsTheSegmentsReadelfShows) {
  imgsize::ImageLayout layout;
  std::string error;
  ASSERT_TRUE(imgsize::read_layout(path_, layout, error)) << error;
  EXPECT_EQ(layout.file_size, std::filesystem::file_size(path_));
  ASSERT_EQ(layout.loads.size(), elf_.loads.size());
  for (size_t i = 0; i < layout.loads.size(); ++i) {
    const imgsize::Segment& ours = layout.loads[i];
    const LoadSegment& theirs = elf_.loads[i];
    EXPECT_EQ(ours.offset, theirs.offset);
    EXPECT_EQ(ours.vaddr, theirs.vaddr);
    EXPECT_EQ(ours.filesz, theirs.filesz);
    EXPECT_EQ(ours.memsz, theirs.memsz);
    EXPECT_EQ(bool(ours.flags & PF_X), theirs.flags.find('E') != std::string::npos) << "segment " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Images, PhoneImage, ::testing::ValuesIn(phone_programs()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace images
