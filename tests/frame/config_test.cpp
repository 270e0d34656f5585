// How a program takes its settings file: values kept within their records whatever the file
// says, and a settings file written short is not left behind.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "ConfigProbe/settings.h"
#include "files/files.h"
#include "phone_fixture.h"

// The block as the probe carries it.
DEFINE_CONFIG(probe_config, PROBE_CONFIG);

namespace {

const char kDisk4File[] = "4:\\ZBin\\etc\\ConfigProbe.bcfg";
const char kDisk0File[] = "0:\\ZBin\\etc\\ConfigProbe.bcfg";
const std::string kDefaults =
    "u 10\ni -3\nc 1\nt abc\ns ab\nch 1\npos 3 4\ncol 1 2 3 100\ntm 8:30\nr 1 2 3 4\n";

std::string bytes_of(const probe_config_records::probe_config_t& block) {
  return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

class SettingsFile : public phonetest::PhoneTest {
 protected:
  SettingsFile() {
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
  }
  // What the probe read.
  std::string values() {
    if (!phone_) boot();
    EXPECT_TRUE(PhoneTest::start("ConfigProbe"));
    return read_file("0:\\values.txt");
  }
};

// A hand-edited or damaged file: each value is held within its record; what the editor could
// have written (in range, positions, rectangles) is taken as it is.
TEST_F(SettingsFile, ValuesAreKeptWithinTheirRecords) {
  auto block = probe_config;
  block.u.value = 1000;
  block.i.value = INT32_MIN;
  block.c.value = 7;
  std::memcpy(block.t.value, "abcdefgh", 8);  // no zero within its 8 bytes
  block.ch.value = 3;                          // one past the list
  block.px_py.x = 9999;
  block.px_py.y = 0x80000000u;
  block.col.value[3] = char(200);
  block.tm.value.hour = 25;
  block.tm.value.min = 61;
  block.r.value = RECT{-5, 300, 7, 8};
  put_file(kDisk4File, bytes_of(block));
  EXPECT_EQ(values(),
            "u 50\ni -20\nc 1\nt abcdefg\ns ab\nch 1\npos 9999 2147483648\ncol 1 2 3 100\ntm 23:59\nr -5 300 7 8\n");

  block = probe_config;
  block.u.value = 0;
  block.i.value = 19;
  block.c.value = 0;
  block.ch.value = 2;
  std::memcpy(block.s.value, "wxyz", 5);
  put_file(kDisk4File, bytes_of(block));
  EXPECT_EQ(values(), "u 5\ni 19\nc 0\nt abc\ns wxyz\nch 2\npos 3 4\ncol 1 2 3 100\ntm 8:30\nr 1 2 3 4\n");
}

// The program reads the values by its own layout, so the headers of the file do not lead the
// walk astray; a file whose headers are damaged still gives its values, kept within the
// program's records.
TEST_F(SettingsFile, TheFilesHeadersDoNotChangeTheWalk) {
  auto block = probe_config;
  block.u.hdr.type = 99;
  block.u.hdr.max = 0xFFFFFFFF;
  block.t.hdr.max = 100000;
  block.u.value = 40;
  block.ch.value = 0;
  put_file(kDisk4File, bytes_of(block));
  std::string expected = kDefaults;
  expected.replace(expected.find("u 10"), 4, "u 40");
  expected.replace(expected.find("ch 1"), 4, "ch 0");
  EXPECT_EQ(values(), expected);
}

// A write that comes out short (a nearly full disk) leaves no file, so the next start writes it
// whole; meanwhile disk 0 serves.
TEST_F(SettingsFile, AShortWriteLeavesNoFile) {
  boot();
  phone().files().set_free_space(4, 100);
  EXPECT_EQ(values(), kDefaults);
  EXPECT_FALSE(std::filesystem::exists(host_path(kDisk4File)));
  EXPECT_EQ(read_file(kDisk0File), bytes_of(probe_config));
  phone().files().set_free_space(4, 1u << 20);
  unlink(host_path(kDisk0File).c_str());
  EXPECT_EQ(values(), kDefaults);
  EXPECT_EQ(read_file(kDisk4File), bytes_of(probe_config));
}

}  // namespace
