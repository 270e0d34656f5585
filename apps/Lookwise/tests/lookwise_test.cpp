// Lookwise as a user sees it: the drive list, folder walks, the list widget and the service scan.
#include <firmware/constants.h>

#include <algorithm>
#include <cstdio>

#include "family_fixture.h"
#include "screen/screen.h"

namespace {

using Rows = std::vector<std::string>;

// Drives the app as a user would: keys go through the controls, and the screen and log are read
// back.
template <class Base>
class LookwiseFixture : public Base {
 protected:
  void start() {
    this->boot();
    ASSERT_TRUE(this->PhoneTest::start("Lookwise"));
  }
  Rows rows() { return this->phone().screen().visible_texts(); }
  // Lists reset the highlight to the first item: move down `index` times and choose.
  void choose(int index) {
    for (int i = 0; i < index; ++i) this->controls().key(DOWN_BUTTON);
    this->controls().key(ENTER_BUTTON);
  }
  // Counts the log lines "MSG 1 <text>", one for each ShowMSG(1, text).
  int messages(const std::string& text) {
    const auto& lines = this->phone().log().lines();
    return int(std::count(lines.begin(), lines.end(), "MSG 1 " + text));
  }
  // Waits until a message box has gone, so that only the list is on the screen.
  void settle() { this->controls().wait(3 * 216); }
  // Enters 0: and chooses its second item: with only prog.elf on the drive, the items are ".." and
  // prog.elf.
  void scan(const std::string& bytes) {
    this->put_file("0:\\prog.elf", bytes);
    start();
    choose(0);
    choose(1);
  }
};

using LookwiseTest = LookwiseFixture<phonetest::PhoneTest>;

// The split literal stops the hex escape from taking E and F as more hex digits.
std::string elf_with(const std::string& code) { return std::string("\x7F" "ELF", 4) + code; }

TEST_F(LookwiseTest, OpensOnTheTwoDrives) {
  start();
  EXPECT_EQ(rows(), (Rows{"0:", "4:"}));
}

TEST_F(LookwiseTest, WalksIntoFoldersAndBackUp) {
  put_file("0:\\a\\b\\deep.txt", "x");
  put_file("0:\\a\\c.txt", "x");
  start();
  choose(0);
  EXPECT_EQ(rows(), (Rows{"..", "a"}));
  choose(1);
  EXPECT_EQ(rows(), (Rows{"..", "b", "c.txt"}));
  choose(1);
  EXPECT_EQ(rows(), (Rows{"..", "deep.txt"}));
  choose(0);  // ".." in 0:\a\b leads to 0:\a
  EXPECT_EQ(rows(), (Rows{"..", "b", "c.txt"}));
  choose(0);
  EXPECT_EQ(rows(), (Rows{"..", "a"}));
  choose(0);  // ".." at the root of a drive: the drive list
  EXPECT_EQ(rows(), (Rows{"0:", "4:"}));
}

TEST_F(LookwiseTest, LeftSoftKeyGoesUpWhateverIsHighlighted) {
  put_file("0:\\a\\c.txt", "x");
  start();
  choose(0);
  choose(1);
  controls().key(DOWN_BUTTON);
  controls().key(LEFT_SOFT);
  EXPECT_EQ(rows(), (Rows{"..", "a"}));
  controls().key(LEFT_SOFT);
  EXPECT_EQ(rows(), (Rows{"0:", "4:"}));
  controls().key(LEFT_SOFT);  // nothing to do on the drive list
  EXPECT_EQ(rows(), (Rows{"0:", "4:"}));
}

TEST_F(LookwiseTest, UpAndDownWrapAround) {
  put_file("4:\\card.txt", "x");
  start();
  controls().key(UP_BUTTON);  // from the first item to the last: 4:
  controls().key(ENTER_BUTTON);
  EXPECT_EQ(rows(), (Rows{"..", "card.txt"}));
  controls().key(LEFT_SOFT);
  controls().key(UP_BUTTON);
  controls().key(DOWN_BUTTON);  // from the last item back to the first: 0:
  controls().key(ENTER_BUTTON);
  EXPECT_EQ(rows(), (Rows{".."}));
}

// Creating 130 files gives ".." plus 130 items. The 128th item (f126) fills the list, and f127 to
// f129 each overwrite slot 127.
TEST_F(LookwiseTest, FullListKeeps128ItemsAndTheLastEntryInTheLastSlot) {
  for (int i = 0; i < 130; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "0:\\big\\f%03d", i);
    put_file(name, "");
  }
  start();
  choose(0);
  choose(1);
  EXPECT_EQ(messages("Menu items overflow!"), 4) << "at the 128th item and each of the three after it";
  settle();
  controls().key(UP_BUTTON);  // the last item
  // The page holding slot 127 starts at slot 121 (f120), and the last slot shows f129, the last
  // item added.
  EXPECT_EQ(rows(), (Rows{"f120", "f121", "f122", "f123", "f124", "f125", "f129"}));
}

// On either family: the drive list, a folder listing as it looks, and the close key.
class LookwiseOnBothFamilies : public LookwiseFixture<phonetest::FamilyTest> {};

TEST_P(LookwiseOnBothFamilies, ListsAFolderAndCloses) {
  put_file("0:\\Misc\\readme.txt", "x");
  put_file("0:\\Misc\\Notes\\list.txt", "x");
  put_file("0:\\Misc\\\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0.mp3", "x");  // Музыка.mp3
  boot_family();
  ASSERT_TRUE(PhoneTest::start("Lookwise"));
  EXPECT_EQ(rows(), (Rows{"0:", "4:"}));
  choose(0);
  choose(1);
  controls().key(DOWN_BUTTON);
  expect_family_screen("folder_listing");
  controls().key(RED_BUTTON);
  EXPECT_TRUE(ended("Lookwise"));
}

PHONE_FAMILIES(LookwiseOnBothFamilies);

TEST_F(LookwiseTest, RefusesAFolderWhosePathWouldNotFit) {
  std::string path = "0:";
  for (char level = 'a'; level <= 'f'; ++level) path += "\\" + std::string(200, level);
  put_file(path + "\\end.txt", "x");
  start();
  choose(0);
  // Path lengths: "0:\" plus five names of 200 and a backslash each is 3 + 5 * 201 = 1008. A sixth
  // check would need 1008 + 200 + 5 = 1213 > 1024, so it is refused. The fifth check needs 807 +
  // 200 + 5 = 1012, which fits.
  for (int level = 0; level < 5; ++level) choose(1);  // 0:\ plus five names of 200 fit in 1024
  EXPECT_EQ(messages("Path too long!"), 0);
  choose(1);
  EXPECT_EQ(messages("Path too long!"), 1);
  settle();
  // EnterFolder returns before clearing the list, so the items of the fifth folder remain.
  EXPECT_EQ(rows(), (Rows{"..", std::string(200, 'f').substr(0, 25)})) << "the listing stays";
  controls().key(LEFT_SOFT);
  // Going up cuts the trailing backslash and then the last name from cpath.
  EXPECT_EQ(rows(), (Rows{"..", std::string(200, 'e').substr(0, 25)}));
}

struct ScanCase {
  const char* what;
  std::string file;
  Rows rows;
};

class LookwiseScan : public LookwiseTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(LookwiseScan, ListsTheServicesOfAProgram) {
  scan(GetParam().file);
  EXPECT_EQ(rows(), GetParam().rows);
  EXPECT_EQ(messages("Not elf!"), 0);
  // The left soft key leads back to the drive list.
  controls().key(LEFT_SOFT);
  EXPECT_EQ(rows(), (Rows{"0:", "4:"}));
}

std::string ten_times(const std::string& s) {
  std::string out;
  // The "\x01\x02" after each copy holds no 0xEF, so only the ten identical calls are found, and
  // they give one row.
  for (int i = 0; i < 10; ++i) out += s + "\x01\x02";
  return out;
}

// Test parameter names may hold only letters, digits and underscores, so other characters become
// '_'.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookwiseScan,
    ::testing::Values(
        ScanCase{"named", elf_with(std::string("\xC5\x01\x00\xEF", 4)), Rows{"1C5:GetFontYSIZE"}},
        ScanCase{"repeated", elf_with(ten_times(std::string("\x4D\x00\x00\xEF", 4))), Rows{"4D:GBS_StartTimerProc"}},
        ScanCase{"low byte zero", elf_with(std::string("\x00\x01\x00\xEF", 4)), Rows{}},
        ScanCase{"unnamed", elf_with(std::string("\x05\x00\x00\xEF", 4)), Rows{"5:unknown"}},
        ScanCase{"sorted, unaligned", elf_with(std::string("\x99\x14\x01\x00\xEF\x0A\x00\x00\xEF", 9)),
                 Rows{"A:fopen", "114:strncat"}}),
    [](const auto& info) {
      std::string n = info.param.what;
      std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(uint8_t(c)); }, '_');
      return n;
    });

TEST_F(LookwiseTest, RefusesFilesThatAreNotPrograms) {
  // The lengths are given so the embedded zero bytes are kept. The first string fails on its
  // second magic byte, and the second is shorter than four bytes.
  for (const std::string& bytes : {std::string("\x7FXLF\xC5\x01\x00\xEF", 8), std::string("\x7F" "EL", 3)}) {
    put_file("0:\\prog.elf", bytes);
    start();
    choose(0);
    choose(1);
    EXPECT_EQ(messages("Not elf!"), 1);
    settle();
    EXPECT_EQ(rows(), (Rows{"..", "prog.elf"})) << "the folder listing stays";
  }
}

TEST_F(LookwiseTest, KeepsTheFirst128DistinctNumbers) {
  std::string code;
  // 0x201 to 0x281 is 129 distinct numbers. The 129th, 0x281, is dropped, so after sorting the
  // last line is 0x280. No low byte is zero.
  for (int n = 0x201; n <= 0x281; ++n) code += std::string{char(n & 0xFF), char(n >> 8), 0, char(0xEF)};
  scan(elf_with(code));
  settle();
  controls().key(UP_BUTTON);  // the last line
  Rows last = rows();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back().substr(0, 4), "280:");
}

TEST_F(LookwiseTest, EmptyScanResultIgnoresItemKeys) {
  scan(elf_with("no calls here"));
  EXPECT_EQ(rows(), Rows{});
  // With inum 0, the up and down keys are guarded by the count, and the enter and right soft keys
  // by icur < inum.
  for (int key : {UP_BUTTON, ENTER_BUTTON, RIGHT_SOFT, DOWN_BUTTON, ENTER_BUTTON}) controls().key(key);
  EXPECT_EQ(rows(), Rows{});
  controls().key(LEFT_SOFT);
  EXPECT_EQ(rows(), (Rows{"0:", "4:"}));
}

}  // namespace
