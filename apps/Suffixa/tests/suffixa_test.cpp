// Suffixa on a phone: reading the association list, the menu, removal after the question, the
// new and edit forms, and that no failure loses a section.
#include <firmware/constants.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "family_fixture.h"
#include "files/files.h"
#include "log.h"

namespace {

using Rows = std::vector<std::string>;

const char kList[] = "0:\\Zbin\\etc\\extension.cfg";
const int kCentre = 26;
const int kMessageGone = 1000;  // ticks after which a message box has closed
const std::string kThree = "; list\r\n[png]\r\nRUN=0:\\ZBin\\Convertix.elf\r\n[wav]\r\nRUN=0:\\mp3\\player.elf\r\n"
                           "SMALL=0:\\ZBin\\img\\wav.png\r\n[mp3]\r\nRUN=0:\\ZBin\\mp3\\play.elf\r\n";

class SuffixaTest : public phonetest::FamilyTest {
 protected:
  void SetUp() override {
    make_folder("0:\\ZBin\\etc");
    boot_family();
  }
  void start() { ASSERT_TRUE(PhoneTest::start("Suffixa")); }
  // The menu's items in view: the texts between the title and the soft keys.
  Rows items() {
    controls().wait(kMessageGone);
    Rows all = texts();
    auto first = std::find(all.begin(), all.end(), "Suffixa");
    auto last = std::find(all.begin(), all.end(), "Remove");
    if (first == all.end() || last == all.end() || last < first) return {};
    return Rows(first + 1, last);
  }
  Rows execs() { return phone().log().with("EXEC"); }
  Rows errors() { return phone().log().with("ERRBOX"); }
  void remove_item(int index, bool yes) {
    for (int i = 0; i < index; ++i) controls().key(DOWN_BUTTON);
    controls().key(LEFT_SOFT);
    controls().answer(yes);
  }
  // Types at the cursor of the focused field.
  void type(const std::string& text) { ASSERT_TRUE(controls().type(std::u16string(text.begin(), text.end()))); }
  void next_field() { controls().key(DOWN_BUTTON); }
};

TEST_P(SuffixaTest, ReadsTheList) {
  struct Case {
    const char* what;
    std::string text;
    Rows items;
    const char* message;
  } cases[] = {
      {"comments and blank lines", "; c\r\n\r\n[png]\r\nRUN=a\r\n; x\r\n\r\n[jpg]\r\nRUN=b", {"png", "jpg"}, nullptr},
      {"a value before any section", "RUN=x\r\n[png]\r\nRUN=a\r\n", {"png"}, nullptr},
      {"a header without ]", "[png]\r\nRUN=a\r\n[jpg\r\nRUN=b\r\n[gif]\r\nRUN=c\r\n", {"png"}, "Parse error!"},
      {"an unknown line", "[png]\r\nRUN=a\r\nrun=b\r\n[jpg]\r\nRUN=c\r\n", {"png"}, "Parse error!"},
      {"no final line break", "[png]\r\nRUN=a\r\nBIG=b", {"png"}, nullptr},
      {"an empty name", "[]\r\nRUN=a\r\n[gif]\r\nRUN=b\r\n", {"Error", "gif"}, nullptr},
      {"LF line ends", "[png]\nRUN=a\n[jpg]\nALTRUN=b\n", {"png", "jpg"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot_family();
    put_file(kList, c.text);
    start();
    EXPECT_EQ(items(), c.items);
    EXPECT_EQ(messages(), c.message ? Rows{c.message} : Rows{});
    controls().key(RIGHT_SOFT);
    EXPECT_TRUE(ended("Suffixa"));
  }
}

TEST_P(SuffixaTest, NothingToListEndsTheProgram) {
  for (const char* text : std::vector<const char*>{"; only a comment\r\n", nullptr}) {
    SCOPED_TRACE(text ? "comment" : "no file");
    boot_family();
    if (text)
      put_file(kList, text);
    else
      std::filesystem::remove(host_path(kList));
    start();
    EXPECT_EQ(errors(), (Rows{"ERRBOX nothing!"}));
    EXPECT_EQ(messages(), text ? Rows{} : Rows{"can't open extension.cfg!"});
    EXPECT_TRUE(ended("Suffixa"));
  }
}

// Sections past 128 are not listed (one message), and a change keeps them in the file.
TEST_P(SuffixaTest, ListsTheFirst128Sections) {
  std::string text;
  for (int i = 0; i < 129; ++i) text += "[e" + std::to_string(i) + "]\r\nRUN=r" + std::to_string(i) + "\r\n";
  put_file(kList, text);
  start();
  EXPECT_EQ(messages(), (Rows{"Only the first 128 extensions are listed!"}));
  controls().key(UP_BUTTON);  // the last listed
  controls().key(LEFT_SOFT);
  EXPECT_EQ(phone().log().with("ASK").back(), "ASK Are you sure you want to remove extension e127?");
  controls().answer(true);
  std::string expected;
  for (int i = 0; i < 129; ++i)
    if (i != 127) expected += "[e" + std::to_string(i) + "]\r\nRUN=r" + std::to_string(i) + "\r\n";
  EXPECT_EQ(read_file(kList), expected);
}

// Removing the first, a middle and the last section cuts exactly that section ("mp3" in a RUN
// path is no header), and starts the association loader; "no" changes nothing.
TEST_P(SuffixaTest, RemovesASectionAfterYes) {
  struct Case {
    int index;
    std::string expected;
    Rows items;
  } cases[] = {
      {0, "; list\r\n[wav]\r\nRUN=0:\\mp3\\player.elf\r\nSMALL=0:\\ZBin\\img\\wav.png\r\n[mp3]\r\nRUN=0:\\ZBin\\mp3\\play.elf\r\n",
       {"wav", "mp3"}},
      {1, "; list\r\n[png]\r\nRUN=0:\\ZBin\\Convertix.elf\r\n[mp3]\r\nRUN=0:\\ZBin\\mp3\\play.elf\r\n", {"png", "mp3"}},
      {2, "; list\r\n[png]\r\nRUN=0:\\ZBin\\Convertix.elf\r\n[wav]\r\nRUN=0:\\mp3\\player.elf\r\nSMALL=0:\\ZBin\\img\\wav.png\r\n",
       {"png", "wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    boot_family();
    put_file(kList, kThree);
    start();
    remove_item(c.index, false);
    EXPECT_EQ(read_file(kList), kThree);
    EXPECT_EQ(execs(), Rows{});
    remove_item(0, true);
    EXPECT_EQ(read_file(kList), c.expected);
    EXPECT_EQ(execs(), (Rows{"EXEC 0:\\Zbin\\Daemons\\Vara.elf -> associations"}));
    EXPECT_EQ(items(), c.items);
  }
}

// The new form appends after a CR LF where the list has no final break, and none into an empty
// list; an empty RUN saves nothing.
TEST_P(SuffixaTest, NewFormAppends) {
  put_file(kList, "[png]\r\nRUN=a");
  start();
  remove_item(0, true);  // the list is empty now, the menu stays
  EXPECT_EQ(read_file(kList), "");
  controls().key(GREEN_BUTTON);
  EXPECT_EQ(texts().front(), "New ext");
  type("plk");
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(messages().back(), "Extension 'plk' was successfully added!");
  EXPECT_EQ(read_file(kList), "[plk]\r\nRUN=0:\\Zbin\\.elf\r\nSMALL=0:\\Zbin\\_SMALL.png\r\nBIG=0:\\Zbin\\_BIG.png\r\n");
  EXPECT_EQ(items(), (Rows{"plk"}));

  put_file(kList, "[png]\r\nRUN=a");
  controls().key(GREEN_BUTTON);
  controls().key(RIGHT_SOFT);  // no extension
  EXPECT_EQ(messages().back(), "Nothing saved: Ext and RUN must not be empty!");
  EXPECT_EQ(read_file(kList), "[png]\r\nRUN=a");
  type("psk");
  next_field();
  next_field();
  type("x");
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(read_file(kList), "[png]\r\nRUN=a\r\n[psk]\r\nRUN=0:\\Zbin\\.elf\r\nSMALL=0:\\Zbin\\_SMALL.pngx\r\n"
                              "BIG=0:\\Zbin\\_BIG.png\r\n");
}

// Editing replaces the section in one write: the new one at the end, every other byte kept.
TEST_P(SuffixaTest, EditFormReplacesTheSection) {
  put_file(kList, kThree);
  start();
  controls().key(DOWN_BUTTON);
  controls().key(kCentre);
  EXPECT_EQ(texts().front(), "Edit ext: wav");
  next_field();
  type("2");
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(read_file(kList), "; list\r\n[png]\r\nRUN=0:\\ZBin\\Convertix.elf\r\n[mp3]\r\nRUN=0:\\ZBin\\mp3\\play.elf\r\n"
                              "[wav]\r\nRUN=0:\\mp3\\player.elf2\r\nSMALL=0:\\ZBin\\img\\wav.png\r\n");
  EXPECT_EQ(items(), (Rows{"png", "mp3", "wav"}));
}

// A value longer than a field is listed but never edited (it would be written back cut).
TEST_P(SuffixaTest, TooLongValuesAreNotEdited) {
  std::string text = "[png]\r\nRUN=0:\\" + std::string(200, 'p') + ".elf\r\n";
  put_file(kList, text);
  start();
  EXPECT_EQ(items(), (Rows{"png"}));
  controls().key(kCentre);
  EXPECT_EQ(messages().back(), "Too long to edit here!");
  EXPECT_EQ(read_file(kList), text);
}

// A failure at any step leaves the list byte for byte, and says so.
TEST_P(SuffixaTest, FailuresLoseNoSection) {
  struct Case {
    const char* what;
    void (*inject)(sim::Files&);
    int action;  // 0 remove, 1 edit, 2 new
  } cases[] = {
      {"remove, refused create", [](sim::Files& f) { f.set_refuse_create(0, true); }, 0},
      {"remove, full disk", [](sim::Files& f) { f.set_free_space(0, 20); }, 0},
      {"remove, refused rename",
       [](sim::Files& f) { f.faults().set_refuse_move("0:\\Zbin\\etc\\extension.cfg", true); }, 0},
      {"edit, failing close",
       [](sim::Files& f) { f.faults().set_failing_close("0:\\Zbin\\etc\\extension.cfg~n0", true); }, 1},
      {"new, full disk", [](sim::Files& f) { f.set_free_space(0, 20); }, 2},
      {"new, failing read", [](sim::Files& f) { f.faults().set_read_limit("0:\\Zbin\\etc\\extension.cfg", 10); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot_family();
    put_file(kList, kThree);
    start();
    c.inject(phone().files());
    if (c.action == 0) {
      remove_item(1, true);
    } else {
      controls().key(c.action == 1 ? kCentre : GREEN_BUTTON);
      type("z");
      controls().key(RIGHT_SOFT);
    }
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(read_file(kList), kThree);
    EXPECT_EQ(execs(), Rows{});
  }
}

TEST_P(SuffixaTest, Screens) {
  put_file(kList, kThree);
  start();
  expect_family_screen("menu");
  controls().key(kCentre);
  expect_family_screen("edit-form");
}

PHONE_FAMILIES(SuffixaTest);

}  // namespace
