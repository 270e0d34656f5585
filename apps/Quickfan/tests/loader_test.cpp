// The menu loader: menu files and the entry-point list in, the tree or the messages and the
// fallback menu out.
#include <string>
#include <vector>

#include "quickfan_fixture.h"

namespace quickfan {
namespace {

// Paths are relative to the menu folder, because menu_files puts kMenuFolder in front. kMainPath
// is the same file's full path, which is how the messages name it.
const char kMain[] = "mnu\\main.mnu";
const char kEntries[] = "entrypoints.txt";
const char kMainPath[] = "0:\\ZBin\\Quickfan\\mnu\\main.mnu";

// The fallback menu's three labels, as the tests read them (UTF-8).
const Rows kFallback = {"LABEL ошибка во  -", "LABEL время заг- -", "LABEL рузки Quickfan. -"};

// A GPF picture of one colour.
std::string gpf(int w, int h, uint16_t colour = 0x1234) {
  // The header is the 16-character tag, four zero bytes, the width and height as one byte each (so
  // both must stay below 256), a fixed 0x88 byte and nine zero bytes.
  std::string out = "GraphicPatchFile";
  out += std::string(4, '\0');
  out += char(w);
  out += char(h);
  out += "\x88";
  out += std::string(9, '\0');
  // The pixels follow as runs of at most 126, each a count byte and then the colour with its low
  // byte first. For example, 12x14 is 168 pixels, written as one run of 126 and one run of 42.
  for (int left = w * h; left > 0; left -= 126) {
    out += char(left < 126 ? left : 126);
    out += char(colour & 0xFF);
    out += char(colour >> 8);
  }
  return out;
}

// Each load starts from an empty menu folder and returns the top menu as rows, so cases within one
// test don't see each other's files.
class LoaderTest : public QuickfanTest {
 protected:
  // Loads the menu from these files: the tree (or the fallback) and the messages shown.
  Rows load(const Files& files, Rows* shown = nullptr) {
    // Boots only the first time, so every case of a test shares one phone. The menu folder is
    // removed every time, so a submenu or entry list written by an earlier case does not remain.
    if (!phone_) boot();
    remove_menu_folder();
    menu_files(files);
    // Reading the log here moves the mark past everything shown earlier, so the messages read
    // after loading belong to this load only.
    messages();
    LoaderProbe probe(controls());
    // The loader returns 0 even when it falls back, so errors show only in the tree and the
    // messages.
    EXPECT_EQ(probe.load(), 0);
    // The tree has to be described while probe still exists, because its destructor frees the tree
    // and unloads the program.
    Rows rows = describe_menu(probe.root());
    if (shown) *shown = messages();
    return rows;
  }
};

// Each case writes only main.mnu. The fields are split on '|' into the label, the image, the
// keyword and the keyword's fields. In these cases, a field count a keyword does not accept, or an
// unknown or wrongly cased keyword, makes the whole load fall back with one message.
TEST_F(LoaderTest, MenuLinesGiveItemsOrTheLinesError) {
  struct Case {
    const char* what;
    std::string main;
    Rows items;           // the top menu; the fallback when a message is expected
    std::string message;  // the one message shown, or none
  } cases[] = {
      {"FILE with a path", "Files||FILE|0:\\ZBin\\Lookwise.elf", {"FILE 1.Files - 0:\\ZBin\\Lookwise.elf"}, ""},
      {"FILE with a parameter", "Conv||FILE|0:\\ZBin\\Convertix.elf|4:\\Pictures\\sunset.png",
       {"FILE 1.Conv - 0:\\ZBin\\Convertix.elf + 4:\\Pictures\\sunset.png"}, ""},
      {"FILE with 3 fields", "Files||FILE", kFallback, " at 0: Wrong chunk count  3"},
      {"FILE with 6 fields", "Files||FILE|a|b|c", kFallback, " at 0: Wrong chunk count  6"},
      {"SHORTCUT", "Player||SHORTCUT|ELSE_MUSIC_PLAY", {"SHORTCUT 1.Player - ELSE_MUSIC_PLAY"}, ""},
      {"SHORTCUT with 5 fields", "Player||SHORTCUT|ELSE_MUSIC_PLAY|x", kFallback, " at 0: Wrong chunk count  5"},
      {"KEYSEND", "Macro||KEYSEND|!21", {"KEYSEND 1.Macro - !21"}, ""},
      {"FOLDER", "Pictures||FOLDER|4:\\Pictures", {"FOLDER 1.Pictures - 4:\\Pictures"}, ""},
      {"ROOTMENU takes a field it does not use", "Top||ROOTMENU|x", {"ROOTMENU 1.Top -"}, ""},
      {"ROOTMENU without it", "Top||ROOTMENU", kFallback, " at 0: Wrong chunk count  3"},
      {"CALL with each argument type and an empty field", "C||CALL|A0001000|#10|Whello|xabc|",
       {"CALL 1.C - @A0001000 #00000010 W:hello s:abc -"}, ""},
      {"CALL without arguments", "C||CALL|A0001000", {"CALL 1.C - @A0001000 - - - -"}, ""},
      {"CALL with 9 fields", "C||CALL|A0001000|#1|#2|#3|#4|#5", kFallback, " at 0: Wrong chunk count  9"},
      {"hexadecimal: another character is a 0 digit", "C||CALL|c|#1x|#|#fFfFfFfF1",
       {"CALL 1.C - @0000000C #00000010 #00000000 #FFFFFFF1 -"}, ""},
      {"a bad keyword", "Run||RUN|x", kFallback, " at 0: Wrong link type  RUN"},
      {"keywords have case", "Files||file|x", kFallback, " at 0: Wrong link type  file"},
      {"16 fields", "a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p", kFallback, " at 0: Wrong chunk count  0"},
      {"15 fields", "a|b|FILE|d|e|f|g|h|i|j|k|l|m|n|o", kFallback, " at 0: Wrong chunk count  15"},
      {"two fields", "Files|", kFallback, " at 0: Wrong chunk count  2"},
      {"blank lines between items", "A||ROOTMENU|x\r\n\r\n\n\rB||ROOTMENU|y\r\n\r\n",
       {"ROOTMENU 1.A -", "ROOTMENU 2.B -"}, ""},
      {"a blank line before the first", "\r\nA||ROOTMENU|x", kFallback, " at 0: Wrong chunk count  0"},
      {"the error's line is counted from 0", "A||ROOTMENU|x\nB||ROOTMENU|x\nC||NOPE|x", kFallback,
       " at 2: Wrong link type  NOPE"},
      {"fields as they stand", " A ||ROOTMENU|x", {"ROOTMENU 1. A  -"}, ""},
      {"Cyrillic labels", "\xD4\xE0\xE9\xEB\xFB||ROOTMENU|x", {"ROOTMENU 1.Файлы -"}, ""},
  };
  for (const Case& c : cases) {
    Rows shown;
    EXPECT_EQ(load({{kMain, c.main}}, &shown), c.items) << c.what;
    Rows expected;
    // A message is "MSG 2 ", the file's full path, then the text, such as "... main.mnu at 0:
    // Wrong chunk count  3". A case with no message expects no lines at all.
    if (!c.message.empty()) expected.push_back("MSG 2 " + std::string(kMainPath) + c.message);
    EXPECT_EQ(shown, expected) << c.what;
  }
}

TEST_F(LoaderTest, EntryPointsByName) {
  struct Case {
    const char* what;
    std::string entries;
    std::string line;
    Rows items;
    std::string message;
  } cases[] = {
      {"found, with a wide argument", "; the phone's entry points\r\nA0001000 KEY_LOCK\r\nA0001010 SHOW_TEXT\r\n",
       "About||ENTRY|SHOW_TEXT|WQuickfan", {"CALL 1.About - @A0001010 W:Quickfan - - -"}, ""},
      {"the first of two", "A0001000 X\nA0001010 X\n", "E||ENTRY|X", {"CALL 1.E - @A0001000 - - - -"}, ""},
      {"any separator", "A0001000:X\n", "E||ENTRY|X", {"CALL 1.E - @A0001000 - - - -"}, ""},
      {"names have case", "A0001000 x\n", "E||ENTRY|X", kFallback, " at 0: Unknown entry  X"},
      {"unknown", "A0001000 KEY_LOCK\n", "E||ENTRY|NOPE", kFallback, " at 0: Unknown entry  NOPE"},
      {"a comment defines nothing", ";A0001000 X\n", "E||ENTRY|X", kFallback, " at 0: Unknown entry  X"},
      {"short lines are skipped", "A000\nA0001000\nA0001000 X\n", "E||ENTRY|X", {"CALL 1.E - @A0001000 - - - -"}, ""},
      {"no list at all", "", "E||ENTRY|X", kFallback, " at 0: Unknown entry  X"},
  };
  for (const Case& c : cases) {
    Files files = {{kMain, c.line}};
    // An empty entries text means the file is not written at all, so "no list at all" tests a
    // missing list, not an empty one.
    if (!c.entries.empty()) files[kEntries] = c.entries;
    Rows shown;
    EXPECT_EQ(load(files, &shown), c.items) << c.what;
    Rows expected;
    if (!c.message.empty()) expected.push_back("MSG 2 " + std::string(kMainPath) + c.message);
    EXPECT_EQ(shown, expected) << c.what;
  }
}

// The second field picks the item's image. '#' and hex digits give a built-in picture number cut
// to its low 16 bits (#101A2 gives #1A2). Other text is a file looked up in data\images under the
// menu folder, or a full path. Text that names no readable picture gives no image.
TEST_F(LoaderTest, ImageReferences) {
  const std::string too_long(300, 'a');
  struct Case {
    const char* reference;
    const char* image;
  } cases[] = {
      {"#1A2", "#1A2"},
      {"#101A2", "#1A2"},  // the low 16 bits
      {"#", "-"},         // no digits
      {"", "-"},
      {"x", "-"},
      {"icon.gpf", "12x14"},
      {"4:\\Pictures\\big.gpf", "20x10"},
      {"missing.gpf", "-"},
      {too_long.c_str(), "-"},  // a path too long for its buffer is cut, and missing
  };
  for (const Case& c : cases) {
    Files files = {{kMain, std::string("A|") + c.reference + "|ROOTMENU|x"},
                   {"data\\images\\icon.gpf", gpf(12, 14)}};
    // This file lies outside the menu folder, so the removal in load does not delete it between
    // cases.
    put_file("4:\\Pictures\\big.gpf", gpf(20, 10));
    EXPECT_EQ(load(files), Rows{std::string("ROOTMENU 1.A ") + c.image}) << c.reference;
  }
}

TEST_F(LoaderTest, SubmenusNestAndLoopsAreErrors) {
  Files files = {{kMain, "Tools||SUBMENU|tools.mnu\r\nTop||ROOTMENU|x"},
                 {"mnu\\tools.mnu", "Calc||FILE|0:\\ZBin\\Tallyra.elf\r\nMore||SUBMENU|more.mnu"},
                 {"mnu\\more.mnu", "Back||ROOTMENU|x"}};
  Rows shown;
  EXPECT_EQ(load(files, &shown),
            (Rows{"SUBMENU 1.Tools - [FILE 1.Calc - 0:\\ZBin\\Tallyra.elf; SUBMENU 2.More - [ROOTMENU 1.Back -]]",
                  "ROOTMENU 2.Top -"}));
  EXPECT_EQ(shown, Rows{});

  // An error in any file of the tree replaces the whole menu with the fallback. The message names
  // the file the error is in, with its line counted from 0. Submenu names are compared without
  // case, so A.MNU reopens a.mnu.
  struct Case {
    const char* what;
    Files files;
    std::string message;
  } cases[] = {
      {"a missing submenu file",
       {{kMain, "Tools||SUBMENU|tools.mnu"}},
       "MSG 2 Cant open mnu file `0:\\ZBin\\Quickfan\\mnu\\tools.mnu`"},
      {"an error in a submenu file",
       {{kMain, "Tools||SUBMENU|tools.mnu"}, {"mnu\\tools.mnu", "A||ROOTMENU|x\r\nB||FILE"}},
       "MSG 2 0:\\ZBin\\Quickfan\\mnu\\tools.mnu at 1: Wrong chunk count  3"},
      {"a menu naming itself",
       {{kMain, "Again||SUBMENU|main.mnu"}},
       "MSG 2 0:\\ZBin\\Quickfan\\mnu\\main.mnu at 0: Menu loop  main.mnu"},
      {"a -> b -> a, names without case",
       {{kMain, "A||SUBMENU|a.mnu"}, {"mnu\\a.mnu", "B||SUBMENU|b.mnu"}, {"mnu\\b.mnu", "X||ROOTMENU|x\nA||SUBMENU|A.MNU"}},
       "MSG 2 0:\\ZBin\\Quickfan\\mnu\\b.mnu at 1: Menu loop  A.MNU"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load(c.files, &shown), kFallback) << c.what;
    EXPECT_EQ(shown, Rows{c.message}) << c.what;
  }
}

// Sixteen menu files deep is the most: main.mnu opens m1 ... m15; a sixteenth opened from m15 is
// one too deep.
TEST_F(LoaderTest, NestingDeeperThanSixteenIsAnError) {
  // chain(n) writes n files: main.mnu and m1 to m(n-1). Each file opens the next, and the last
  // holds a ROOTMENU item. chain(16) ends at m15; chain(17) makes m15 open m16, which is reported
  // with the same message as a loop.
  auto chain = [](int files) {
    Files out = {{kMain, "Next||SUBMENU|m1.mnu"}};
    for (int i = 1; i < files; ++i)
      out["mnu\\m" + std::to_string(i) + ".mnu"] =
          i + 1 < files ? "Next||SUBMENU|m" + std::to_string(i + 1) + ".mnu" : "End||ROOTMENU|x";
    return out;
  };
  Rows shown;
  Rows deepest = load(chain(16), &shown);
  EXPECT_EQ(shown, Rows{});
  // Only checks that the load did not fall back; the tree's rows are not compared.
  EXPECT_NE(deepest, kFallback);
  EXPECT_EQ(load(chain(17), &shown), kFallback);
  EXPECT_EQ(shown, Rows{"MSG 2 0:\\ZBin\\Quickfan\\mnu\\m15.mnu at 0: Menu loop  m16.mnu"});
}

// A missing main menu and an empty one give different messages, but both give the fallback.
TEST_F(LoaderTest, MissingOrEmptyMainMenu) {
  Rows shown;
  EXPECT_EQ(load({}, &shown), kFallback);
  EXPECT_EQ(shown, Rows{"MSG 2 Cant open mnu file `0:\\ZBin\\Quickfan\\mnu\\main.mnu`"});
  EXPECT_EQ(load({{kMain, ""}}, &shown), kFallback);
  EXPECT_EQ(shown, Rows{"MSG 2 Empty file.User!Lets jump from the roof..."});
}

// With numbering off, labels have no "N." in front.
TEST_F(LoaderTest, NumerationOff) {
  settings({{"Numeration", "No"}});
  EXPECT_EQ(load({{kMain, "A||ROOTMENU|x\nB||ROOTMENU|x"}}), (Rows{"ROOTMENU A -", "ROOTMENU B -"}));
}

// A menu folder of 127 characters, the longest the setting holds, still reaches its images.
TEST_F(LoaderTest, LongestMenuFolder) {
  // 3 + 123 + 1 = 127 characters, with the trailing backslash counted.
  std::string folder = "0:\\" + std::string(123, 'q') + "\\";
  ASSERT_EQ(folder.size(), 127u);
  settings({{"StartMenu files path", folder}});
  put_file(folder + "mnu\\main.mnu", "A|icon.gpf|ROOTMENU|x");
  put_file(folder + "data\\images\\icon.gpf", gpf(12, 14));
  // The files lie outside the default menu folder, so the removal in load leaves them, and load
  // writes nothing. load boots here, after the setting was written.
  Rows rows = load({});
  EXPECT_EQ(rows, Rows{"ROOTMENU 1.A 12x14"});
}

TEST_F(LoaderTest, ThemeImagesFromTheAppearanceSettings) {
  // Boots directly instead of going through load, so the menu folder is not removed before the
  // files are written.
  boot();
  coords({{"Item top image", "#1A2"}, {"Item image", ""}, {"Item bottom image", "4:\\btm.gpf"}});
  put_file("4:\\btm.gpf", gpf(100, 20));
  menu_files({{kMain, "A||ROOTMENU|x"}, {"data\\images\\bg.gpf", gpf(120, 150)}, {"data\\images\\mcursor.gpf", gpf(124, 16)}});
  LoaderProbe probe(controls());
  ASSERT_EQ(probe.load(), 0);
  std::vector<int> theme = probe.theme();
  std::vector<std::string> images;
  for (int img : theme) {
    // A blank item with only its image set describes as "LABEL (null) 120x150". The text after the
    // last space is the image, since neither "(null)" nor an image text holds a space.
    MENU_ITEM item{};
    item.image = img;
    std::string text = describe_item(item);
    images.push_back(text.substr(text.rfind(' ') + 1));
  }
  // bg, top, btm, item, button, mcursor, scursor (missing file)
  EXPECT_EQ(images, (Rows{"120x150", "#1A2", "100x20", "-", "-", "124x16", "-"}));
}

TEST_F(LoaderTest, CursorImagesOnlyWithTheCursor) {
  // Slot 5 of the theme is mcursor_img. It stays 0 here even though mcursor.gpf exists.
  settings({{"Enable cursor", "No"}});
  boot();
  menu_files({{kMain, "A||ROOTMENU|x"}, {"data\\images\\mcursor.gpf", gpf(124, 16)}});
  LoaderProbe probe(controls());
  ASSERT_EQ(probe.load(), 0);
  EXPECT_EQ(probe.theme()[5], 0);
}

// A character that is not a hex digit counts as a 0 digit ("1x" is 0x10, "zz" is 0), and either
// case is read. Only 32 bits are kept, so the leading 1 of "123456789" is shifted out, leaving
// 0x23456789.
TEST_F(LoaderTest, HexadecimalReading) {
  boot();
  LoaderProbe probe(controls());
  struct Case {
    const char* text;
    unsigned value;
  } cases[] = {{"0C", 12}, {"c", 12}, {"2A", 42}, {"1x", 0x10}, {"", 0}, {"zz", 0}, {"123456789", 0x23456789}};
  for (const Case& c : cases) EXPECT_EQ(probe.hex(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace quickfan
