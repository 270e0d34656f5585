// Every program with settings creates its settings file with the block it carries, on disk 4 or,
// without a memory card, on disk 0; the file lists the Part's records in order with their
// defaults. One row per program.
#include <filesystem>
#include <string>

#include "block.h"
#include "files/files.h"
#include "phone_fixture.h"

namespace {

struct Block {
  const char* program;
  const char* file;  // the settings file's name
  const char* listing;  // as `bcfg list` shows the block
};

const Block kBlocks[] = {
    {"Trickle", "Trickle",
     "To show: choice of 3 = All [General, Last session, All]\n"
     "Price of 1 MB traffic, roubles: unsigned 0..999 = 5\n"
     "Copecks: unsigned 0..99 = 15\n"
     "Monetary unit: text 0..4 = \"hrn\"\n"
     "Font size: unsigned 0..10 = 7\n"
     "Font color (General): unsigned 0..23 = 0\n"
     "X General: unsigned 0..120 = 0\n"
     "Y General: unsigned 0..150 = 135\n"
     "Font color (Last session): unsigned 0..23 = 7\n"
     "X Last session: unsigned 0..120 = 0\n"
     "Y Last session: unsigned 0..150 = 105\n"},
    {"Pastelle", "Pastelle",
     "Dir of \"paste.tmo\": text 3..127 = \"0:\\Misc\"\n"
     "Upper-Left Position: position = 10,114\n"
     "Lower-Right Position: position = 122,146\n"
     "Font: unsigned 0..15 = 3\n"
     "Color: unsigned 0..24 = 0\n"
     "Border Color: unsigned 0..24 = 9\n"
     "Text align: choice of 3 = middle [left, middle, right]\n"
     "Refresh time, 1/10 sec: unsigned 0..600 = 20\n"},
    {"Glowa", "Glowa",
     "UpdateIllumination on start: choice of 2 = on [off, on]\n"
     "Illu update freq (1/100 sec): unsigned 0..6000 = 100\n"
     "display Illumination: choice of 2 = on [off, on]\n"
     "keyboard Illumination: choice of 2 = off [off, on]\n"
     "dinamyc Illumination (x65): choice of 2 = off [off, on]\n"
     "Flash (NewSgold): choice of 2 = on [off, on]\n"},
};

void PrintTo(const Block& b, std::ostream* out) { *out << b.program; }

class SettingsBlocks : public phonetest::PhoneTest, public ::testing::WithParamInterface<Block> {};

TEST_P(SettingsBlocks, FileIsCreatedWithTheBlockOnDisk4ElseDisk0) {
  const Block& b = GetParam();
  std::string on_disk4;
  for (bool disk4 : {true, false}) {
    SCOPED_TRACE(disk4 ? "with disk 4" : "without disk 4");
    std::error_code ec;
    std::filesystem::remove_all(drives_ + "/0/ZBin", ec);
    std::filesystem::remove_all(drives_ + "/4/ZBin", ec);
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
    boot();
    phone().files().set_drive_missing(4, !disk4);
    ASSERT_TRUE(start(b.program));
    std::string bytes = read_file(settings_path(b.file, disk4 ? 4 : 0));
    std::string error;
    auto records = bcfg::parse(bytes, error);
    ASSERT_TRUE(records) << error;
    EXPECT_EQ(bcfg::list(bytes, *records), b.listing);
    if (disk4)
      on_disk4 = bytes;
    else
      EXPECT_EQ(bytes, on_disk4) << "the same block on either disk";
    controls().switch_off();
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SettingsBlocks, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
