// Probex as a user sees it: keys in, page titles, the index and the page texts out. The fixture
// keeps its own account of the page and the index, moving only by keys.
#include <firmware/constants.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flash/flash.h"
#include "input/input.h"
#include "phone_fixture.h"
#include "flash/identity.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "tasks/tasks.h"

using Texts = std::vector<std::string>;

// The order follows the PAGE_ numbers of the tester, 0 to 11, so a Page value can index kTitles
// and can be stepped with modulo 12 like the page number the green key advances.
enum Page { Colour, Pictures, Sounds, Langpack, Fonts, Attributes, Info, Ascii, Mscrpos, KbdTest, Eeprom, Blib };
const char* const kTitles[] = {"Colour", "Pictures", "Sounds", "Langpack", "Fonts", "Attributes",
                               "Info",   "Ascii",    "Mscrpos", "KbdTest", "Eeprom", "Blib"};

extern const char probex_build_date[];
extern const char probex_build_time[];

namespace {

// Resolved against the working directory of the run; the Blib test asserts the file's size, so a
// wrong directory shows up there as an empty string.
const char* const kDataDrives = "../../../data/drives";

// Reads the whole file as bytes; a file that cannot be opened gives an empty string rather than an
// error.
std::string data_file(const std::string& path) {
  std::ifstream in(std::string(kDataDrives) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ProbexTest : public phonetest::PhoneTest {
 protected:
  // The phone boots only if none is held, so a case may call boot() first to set phone state. The
  // fixture's account is then reset to Info and 1, the state the tester opens in. It must run
  // before index(), page() or show(), which trust that account.
  void start() {
    if (!phone_) boot();
    ASSERT_TRUE(PhoneTest::start("Probex"));
    page_ = Info;
    j_ = 1;
  }

  // The tester counts as running while any CSM carries its name, so after the red key this turns
  // false once its CSM is gone.
  bool running() {
    for (CSM_RAM* csm : phone().tasks().csms())
      if (phone().tasks().csm_name(csm) == "Probex") return true;
    return false;
  }

  // Matches a whole text exactly, not a part of one.
  bool shows(const std::string& text) {
    Texts t = texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }

  // The index by the index keys, on the page shown now (not KbdTest, which takes the keys).
  void index(int j) {
    // Greedy by step size: from j_ 1 to 125, no '#' key, one '9' (101), two '6' (121), then four
    // '3' (125). A target below j_ uses the down keys the same way, so index(-8) from 10 gives one
    // '4' (0) and eight '1' keys. The sizes must match what each key does, which the key cases
    // check.
    struct Step {
      int size;
      int up, down;
    } const steps[] = {{1000, '#', '*'}, {100, '9', '7'}, {10, '6', '4'}, {1, '3', '1'}};
    for (const Step& s : steps) {
      for (; j - j_ >= s.size; j_ += s.size) controls().key(s.up);
      for (; j_ - j >= s.size; j_ -= s.size) controls().key(s.down);
    }
  }

  // Forward with the green key, twice on KbdTest.
  void page(Page p) {
    // Only forward, wrapping from Blib to Colour. On KbdTest the first green press is shown as a
    // key and the second turns the page.
    while (page_ != p) {
      if (page_ == KbdTest) controls().key(GREEN_BUTTON);
      controls().key(GREEN_BUTTON);
      page_ = Page((page_ + 1) % 12);
    }
  }

  void show(Page p, int j) {
    // On KbdTest the index keys would only be shown, so the page is left first. The index is set
    // before turning to p so that the keys land even when p is KbdTest.
    if (page_ == KbdTest) page(Eeprom);
    index(j);
    page(p);
  }

  // The x of the last pixel of the repeat line on the bottom row, drawn from x 0.
  int repeat_line_end() {
    // Takes the colour at x 0 on row 174 as the line's colour and counts how far it runs unbroken
    // to the right, so a line that has only just started gives 0.
    const sim::Screen& screen = phone().screen();
    uint16_t green = screen.pixel(0, 174);
    int end = 0;
    while (end + 1 < screen.width() && screen.pixel(end + 1, 174) == green) ++end;
    return end;
  }

  // Kept only from the keys this fixture sends, never read back from the tester, so a key it sends
  // outside index() or page() leaves it stale until the next start().
  Page page_ = Info;
  int j_ = 1;
};

TEST_F(ProbexTest, OpensOnTheInfoPageAndTheRedKeyEndsIt) {
  start();
  EXPECT_TRUE(shows("Info"));
  EXPECT_TRUE(shows(std::string("Probex  system tester   firmware, screen,  keys and phone state   build ") +
                    probex_build_date + " " + probex_build_time));
  // From 1 to 10 the account moves by nine steps of 1, and the page still shows its title plus one
  // text.
  index(10);  // sub-page 1 again
  EXPECT_TRUE(shows("Info"));
  EXPECT_EQ(texts().size(), 2u);
  index(-8);  // a negative remainder: no sub-page
  EXPECT_EQ(texts(), Texts{"Info"});
  controls().key(RED_BUTTON);
  EXPECT_FALSE(running());
  EXPECT_EQ(phone().log().with("END Probex").size(), 1u);
}

// Each case restarts the tester, moves to its page and index, sends one message, and checks the
// title and index before the red key ends it.
TEST_F(ProbexTest, KeysTurnThePagesAndStepTheIndex) {
  struct Case {
    const char* what;
    Page from;
    int j;
    int kind;  // KEY_UP or LONG_PRESS
    int key;
    const char* title;
    int j_after;
  } const cases[] = {
      {"up from Info", Info, 1, KEY_UP, UP_BUTTON, "Ascii", 1},
      {"down from Info", Info, 1, KEY_UP, DOWN_BUTTON, "Attributes", 1},
      {"up from Blib wraps", Blib, 1, KEY_UP, UP_BUTTON, "Colour", 1},
      {"long up", Colour, 5, LONG_PRESS, UP_BUTTON, "Pictures", 5},
      {"long down wraps", Colour, 5, LONG_PRESS, DOWN_BUTTON, "Blib", 5},
      {"green", Eeprom, 7, KEY_UP, GREEN_BUTTON, "Blib", 7},
      {"right", Colour, 5, KEY_UP, RIGHT_BUTTON, "Colour", 6},
      {"left", Colour, 5, KEY_UP, LEFT_BUTTON, "Colour", 4},
      {"9", Fonts, 5, KEY_UP, '9', "Fonts", 105},
      {"7", Fonts, 5, KEY_UP, '7', "Fonts", -95},
      {"*", Fonts, 5, KEY_UP, '*', "Fonts", -995},
      {"long 4", Fonts, 50, LONG_PRESS, '4', "Fonts", 40},
      {"long 6", Fonts, 50, LONG_PRESS, '6', "Fonts", 60},
      {"long 1", Fonts, 50, LONG_PRESS, '1', "Fonts", 49},
      {"long 3", Fonts, 50, LONG_PRESS, '3', "Fonts", 51},
      {"long 9", Fonts, 50, LONG_PRESS, '9', "Fonts", 150},
      {"a press does nothing", Fonts, 50, KEY_DOWN, '9', "Fonts", 50},
      {"2 is no key of the tester", Fonts, 50, KEY_UP, '2', "Fonts", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    show(c.from, c.j);
    uint64_t redraws = phone().tasks().redraws();
    // Posted straight to the MMI queue, so a lone KEY_UP, LONG_PRESS or KEY_DOWN reaches the
    // tester without the press and release that controls().key sends.
    phone().tasks().post(MMI_CEPID, c.kind, c.key, nullptr, nullptr);
    phone().run_until_idle();
    EXPECT_TRUE(shows(c.title));
    EXPECT_TRUE(shows(std::to_string(c.j_after)));
    // A redraw is expected exactly when the index or the title changed. For example, '2' on Fonts
    // changes neither, so the redraw count must stay the same.
    EXPECT_EQ(phone().tasks().redraws() > redraws, c.j_after != c.j || std::strcmp(c.title, kTitles[c.from]) != 0);
    controls().key(RED_BUTTON);
    EXPECT_FALSE(running());
  }
}

TEST_F(ProbexTest, HoldingHashAddsAThousandPerRepeatAndOnRelease) {
  start();
  show(Colour, 1);
  // Held: the first long press adds 1000 (1001), each repeat adds 1000 (2001), and the release
  // adds 1000 once more (3001).
  controls().press('#');
  controls().wait(sim::Input::kLongPressTicks);
  EXPECT_TRUE(shows("1001"));
  controls().wait(sim::Input::kRepeatTicks);
  EXPECT_TRUE(shows("2001"));
  controls().release('#');
  EXPECT_TRUE(shows("3001"));
}

TEST_F(ProbexTest, MscrposMovesTheCursorByTheIndexAndWraps) {
  start();
  // With st 125, right from x 0 gives 125 (7D). With st 10, right gives 135, and the width 132 is
  // taken off once to give 3. Up from y 0 gives -10 plus 176, which is 166.
  show(Mscrpos, 125);
  controls().key(RIGHT_BUTTON);
  EXPECT_TRUE(shows("125,0 (7D,0) st:125"));
  index(10);
  controls().key(RIGHT_BUTTON);
  EXPECT_TRUE(shows("3,0 (3,0) st:10"));
  controls().key(UP_BUTTON);  // 176 + 0 - 10
  EXPECT_TRUE(shows("3,166 (3,A6) st:10"));
  index(200);
  controls().key(LEFT_BUTTON);  // the remainder keeps the sign: off the screen, drawn clipped
  // The width is added only once: 3 - 200 + 132 = -65, so x stays negative and shows as FFFFFFBF
  // in hex.
  EXPECT_TRUE(shows("-65,166 (FFFFFFBF,A6) st:200"));
}

TEST_F(ProbexTest, KbdTestShowsEveryKeyAndTwoGreenPressesLeaveIt) {
  start();
  show(KbdTest, 1);
  EXPECT_TRUE(shows("DEC 11"));
  EXPECT_TRUE(shows("HEX 0B"));
  struct Case {
    int key;
    const char *dec, *hex;
  } const cases[] = {{'5' - 48, "DEC 05", "HEX 05"}, {RED_BUTTON, "DEC 12", "HEX 0C"}, {RIGHT_BUTTON, "DEC 62", "HEX 3E"}};
  for (const Case& c : cases) {
    controls().key(c.key);
    EXPECT_TRUE(shows(c.dec)) << c.key;
    EXPECT_TRUE(shows(c.hex)) << c.key;
  }
  EXPECT_TRUE(running()) << "the red key is only shown";
  controls().key(GREEN_BUTTON);
  EXPECT_TRUE(shows("KbdTest"));
  controls().key(GREEN_BUTTON);
  EXPECT_TRUE(shows("Eeprom"));
}

TEST_F(ProbexTest, TheSoftKeysActByThePageDrawnBefore) {
  start();
  show(Ascii, 1);
  EXPECT_TRUE(shows("+0xe0000"));
  // Info stores no kind, so the soft keys still act by the Ascii kind set by the page drawn before
  // it.
  controls().key(DOWN_BUTTON);  // to Info, which keeps the kind
  controls().key(LEFT_SOFT);
  controls().key(UP_BUTTON);
  // The left soft key adds 0xE000 to the index, 1 + 57344 = 57345, and the sign label turns to
  // minus; the next press takes it off again, back to 1.
  EXPECT_TRUE(shows("57345"));
  EXPECT_TRUE(shows("-0xe0000"));
  controls().key(LEFT_SOFT);
  EXPECT_TRUE(shows("1"));
  EXPECT_TRUE(shows("+0xe0000"));

  show(Sounds, 7);
  controls().key(LEFT_SOFT);
  controls().key(RIGHT_SOFT);
  page(Langpack);
  controls().key(LEFT_SOFT);
  controls().key(RIGHT_SOFT);
  // The four soft presses over Sounds and Langpack, with the index at 7, leave exactly these two
  // SOUND entries in the log.
  EXPECT_EQ(phone().log().with("SOUND"), (Texts{"SOUND builtin 7", "SOUND builtin 79"}));

  show(Pictures, 0x470);  // the right soft key changes the background behind the picture
  uint16_t before = phone().screen().pixel(11, 41);  // clear in the clock digit 0
  controls().key(RIGHT_SOFT);
  EXPECT_NE(phone().screen().pixel(11, 41), before);
}

TEST_F(ProbexTest, TheRepeatModeRedrawsAndTheLineGrowsOnePixelARedraw) {
  start();
  show(Colour, 1);
  // A press and release of '5' switches the repeat mode on, and from then on the tester keeps
  // redrawing by itself.
  controls().press('5');
  uint64_t before = phone().tasks().redraws();
  controls().release('5');
  auto expect_line = [&] {
    uint64_t redraws = phone().tasks().redraws() - before;
    // The line ends at (1 + redraws) % 132, so after 140 redraws it ends at x 9, having started
    // over at the left.
    EXPECT_EQ(repeat_line_end(), int((1 + redraws) % 132)) << redraws << " redraws";
    return redraws;
  };
  uint64_t first = expect_line();
  EXPECT_GT(first, 1u);
  controls().wait(1);
  uint64_t second = expect_line();
  EXPECT_GT(second, first);
  controls().wait(12);
  EXPECT_GT(expect_line(), 132u) << "the line has started again";
  controls().key('3');  // keys still come through
  controls().wait(1);
  // The second '5' switches the mode off, after which no redraw follows for 100 ticks. The "2"
  // shown proves the '3' pressed while the mode was on added 1.
  controls().key('5');
  controls().wait(1);
  uint64_t off = phone().tasks().redraws();
  controls().wait(100);
  EXPECT_EQ(phone().tasks().redraws(), off);
  EXPECT_TRUE(shows("2"));
}

TEST_F(ProbexTest, PagesShowWhatTheIndexAndThePhoneSay) {
  struct Case {
    const char* what;
    Page page;
    int j;
    std::vector<std::pair<std::string, std::vector<std::string>>> set;
    Texts shown;
    Texts not_shown;
  };
  const Case cases[] = {
      {"colour of the main table", Colour, 1, {}, {" Гл. таблица цветов"}, {}},
      {"colour of the scheme", Colour, 105, {}, {" Из цв. схемы [Стр: 6]"}, {" Гл. таблица цветов"}},
      {"colour of neither", Colour, 50, {}, {}, {" Гл. таблица цветов", " Из цв. схемы [Стр: 50]"}},
      {"picture", Pictures, 0, {}, {"0 (0) [16,16] ", "Тип:16 bit  PIT:A0200000  Offset: 300000,", "Инверт.", "См. фон"}, {}},
      {"no picture", Pictures, 5, {}, {"5 (5) [0,0] "}, {"Инверт.", "См. фон"}},
      {"past the picture numbers", Pictures, 70001, {}, {"70001 (11171) [0,0] "}, {"Инверт."}},
      {"below them", Pictures, -3, {}, {"-3 (FFFFFFFD) [0,0] "}, {"Инверт."}},
      {"attributes 300", Attributes, 300, {}, {"Test", "1 TEXT_INVERT2", "0 TEXT_PASSWORD", "1 TEXT_OUTLINE",
        "0 TEXT_INVERT", "1 TEXT_UNDERLINE", "1 TEXT_ALIGNRIGHT", "0 TEXT_ALIGNMIDDLE", "0 TEXT_ALIGNLEFT"}, {}},
      {"attributes 511", Attributes, 511, {}, {"****"}, {"1 TEXT_ALIGNLEFT"}},  // 64: a password
      {"attributes 0", Attributes, 0, {}, {"Test"}, {"0 TEXT_ALIGNLEFT"}},
      {"eeprom light", Eeprom, 5000, {}, {"EELITE block:A0E001E0"}, {}},
      {"eeprom full", Eeprom, 4999, {}, {"EEFULL block:A0E00160"}, {}},
      {"eeprom of no block", Eeprom, 4998, {}, {"Not exist."}, {}},
      {"langpack", Langpack, 1, {}, {"LGP: ru T9:ru"}, {}},
      {"langpack past the numbers", Langpack, 70001, {}, {"LGP: ru T9:ru"}, {}},
      {"ascii", Ascii, 65, {}, {"A", "PIT: 65536", "&#65; &#x41;"}, {}},
      {"ascii of a pictogram", Ascii, 0xE176, {}, {"&#57718; &#xe176;"}, {"PIT: 65536"}},
      {"fonts", Fonts, 8, {}, {"Ширина шрифта:10"}, {}},
      {"info 9 is misc", Info, 9, {{"profile", {"2"}}, {"gprs", {"connected", "on"}}},
       {"Misc Профиль: 3(Громкий) Трафик[GPRS соед.]: 0 Kb"}, {}},
      {"serving cell on 512", Info, 3, {{"cell", {"0", "512", "70", "11", "22", "301", "302", "9"}}},
       {"Network:   RX: 70  RXAM: 92   [301-302]:512   C1:11 C2:22 ??: 9   DCS (GSM 1800)"}, {}},
      {"serving cell on 60", Info, 3, {{"cell", {"0", "60", "70", "11", "22"}}},
       {"Network:   RX: 70  RXAM: 81   [0-0]:60   C1:11 C2:22 ??: 0   GSM (GSM 900)"}, {}},
      {"serving cell on 200", Info, 3, {{"cell", {"0", "200", "70"}}}, {"Network:   RX: 70  RXAM: 70   [0-0]:200   C1:0 C2:0 ??: 0   EGSM (GSM 900)"}, {}},
      {"neighbour levels", Info, 4, {{"cell", {"1", "75", "105", "0", "0", "7", "8"}}, {"cell", {"2", "600", "62"}}},
       {"Neighbours", "1[105d]:7-8-75", "2[62dB]:0-0-600"}, {}},
      {"battery", Info, 5, {{"temperature", {"3000"}}, {"akku", {"0", "2", "4100"}}, {"capacity", {"55"}}},
       {"Zivazad   VMA: 4100 (55 %)  VME: 4000  VMI:  4000     Temp: 28,5°C 83°F"}, {}},
      {"battery cold", Info, 5, {{"temperature", {"2700"}}}, {"Zivazad   VMA: 4000 (80 %)  VME: 4000  VMI:  4000     Temp: -1,-5°C 30°F"}, {}},
      {"ram standard", Info, 6, {{"freeram", {"1450000"}}, {"cpu", {"37", "52"}}},
       {"Cpu & RAM  Частота: 52 MHz Загруженность: 37%   1450000 байт рамы  Стандартно Адрес скринбуфера: 9FF00000"}, {}},
      {"ram odd", Info, 6, {{"freeram", {"150000"}}},
       {"Cpu & RAM  Частота: 104 MHz Загруженность: 5%   150000 байт рамы  Сколько?? чем чистил? Адрес скринбуфера: 9FF00000"}, {}},
      {"disks", Info, 8, {{"space", {"0", "1048576", "4194304"}}, {"space", {"4", "0", "0"}}},
       {"0:4096 Kb 1024 Kb [25%] 1:0 Kb 0 Kb [0%] 2:0 Kb 0 Kb [0%] 4:0 Kb 0 Kb [0 %] N/A"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    // Each named phone state is set before the tester starts; an empty answer means the setting
    // was taken.
    for (const auto& [name, values] : c.set) ASSERT_EQ(controls().set(name, values), "");
    start();
    show(c.page, c.j);
    for (const std::string& t : c.shown) EXPECT_TRUE(shows(t)) << t;
    for (const std::string& t : c.not_shown) EXPECT_FALSE(shows(t)) << t;
    controls().key(RED_BUTTON);
    // The phone is dropped so that the next case boots a new one and no state set here carries
    // over.
    phone_.reset();
  }
}

}  // namespace

namespace {

TEST_F(ProbexTest, BlibComparesTheServiceFileWithTheTable) {
  std::string file = data_file("0/ZBin/swi.blib");
  // The file holds 4096 words of 4 bytes, the same count as the table; index 4097 lies past both.
  ASSERT_EQ(file.size(), 4u * 4096) << "data/drives holds the service file";
  auto* table = reinterpret_cast<const uint32_t*>(sim::flash::kServiceTable);
  char word[16];
  // The buffer is reused: after the second print it holds table word 0x14C, which the cases below
  // expect.
  std::snprintf(word, sizeof word, "%08X", table[0]);
  std::string first = std::string("file: ") + word + "    ff: " + word;
  std::snprintf(word, sizeof word, "%08X", table[0x14C]);
  std::string drawstring = std::string("file: ") + word + "    ff: " + word;

  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no file
    size_t size;
    int j;
    std::string shown;
  };
  std::string changed = file;
  // Replaces the lowest-addressed byte of word 0x14C. It shows as the last two hex digits, so the
  // file's words are read low byte first.
  changed[4 * 0x14C] = '\x5A';
  const Case cases[] = {
      {"no file", nullptr, 0, 0x14D, std::string("file: --------    ff: ") + word},  // first: files stay
      {"the kept file, first word", file.data(), file.size(), 1, first},
      {"the kept file, DrawString", file.data(), file.size(), 0x14D, drawstring},
      {"a file that differs", changed.data(), changed.size(), 0x14D,
       "file: " + std::string(word).substr(0, 6) + "5A    ff: " + word},
      {"a file too short", file.data(), 4 * 0x14C + 3, 0x14D, std::string("file: --------    ff: ") + word},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    // Without bytes, no file is written, and only the service table's word can be shown.
    if (c.bytes) put_file("0:\\Zbin\\swi.blib", std::string(c.bytes, c.size));
    start();
    show(Blib, c.j);
    // Index j shows word j - 1: 1 shows word 0, and 0x14D shows word 0x14C.
    EXPECT_EQ(texts(), (Texts{std::to_string(c.j), "Blib", c.shown}));
    index(4097);
    EXPECT_EQ(texts(), (Texts{"4097", "Blib"})) << "past the table, nothing";
    controls().key(RED_BUTTON);
    phone_.reset();
  }
}

TEST_F(ProbexTest, Screens) {
  struct Case {
    const char* golden;
    Page page;
    int j;
    std::vector<std::pair<std::string, std::vector<std::string>>> set;
  };
  // Each case is drawn on a newly booted phone and compared with its golden image by name.
  const Case cases[] = {
      {"colour-1", Colour, 1, {}},
      {"pictures-folder", Pictures, 0x1A2, {}},
      {"attributes-300", Attributes, 300, {}},
      {"info-identity", Info, 2, {}},
      {"info-neighbours", Info, 4, {{"cell", {"5", "700", "104", "3", "4", "7", "8", "0"}}}},
      {"info-battery", Info, 5, {{"capacity", {"64"}}, {"temperature", {"3000"}}}},
      {"info-disks", Info, 8, {{"space", {"0", "1048576", "4194304"}}, {"space", {"4", "3145728", "4194304"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    boot();
    for (const auto& [name, values] : c.set) ASSERT_EQ(controls().set(name, values), "");
    start();
    show(c.page, c.j);
    expect_screen(c.golden);
    controls().key(RED_BUTTON);
    phone_.reset();
  }
}

// In the box at the top left, a bar a cell, 4 pixels wide and 5 apart, standing on row 16 and
// taller by a pixel for every 4 of level below 110; red below channel 255, green from it; none
// for a cell of level 0.
TEST_F(ProbexTest, NeighbourBarsStandByTheirLevels) {
  struct Bar {
    int cell, channel, level;
    int height;  // 0: no bar
    int colour;  // palette index
  };
  // Height is 1 + (110 - level) / 4 with integer division: level 50 gives 16, 80 and 81 give 8,
  // and 109 and 110 give 1. Channel 254 is red (2) and 600 is green (4); level 0 draws no bar.
  const Bar bars[] = {
      {0, 60, 0, 0, 0},  {1, 75, 50, 16, 2}, {2, 600, 110, 1, 4}, {3, 700, 80, 8, 4},
      {4, 120, 81, 8, 2}, {5, 254, 109, 1, 2}, {6, 255, 0, 0, 0},
  };
  boot();
  for (const Bar& b : bars)
    ASSERT_EQ(controls().set("cell", {std::to_string(b.cell), std::to_string(b.channel), std::to_string(b.level)}), "");
  start();
  show(Info, 4);
  const sim::Screen& screen = phone().screen();
  auto colour = [](int index) {
    const uint8_t* c = sim::palette_colour(index);
    return sim::rgb565(c[0], c[1], c[2]);
  };
  const uint16_t black = colour(1);
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.cell);
    // Bars start at x 2 and sit 5 apart, so cell 3 covers x 17 to 20 and x 21 stays black.
    int left = 2 + 5 * b.cell;
    for (int x = left; x < left + 4; ++x) {
      int height = 0;
      // Climbs from row 16 until the first black pixel, checking every pixel passed for the bar
      // colour.
      for (int y = 16; y >= 1 && screen.pixel(x, y) != black; --y) {
        EXPECT_EQ(screen.pixel(x, y), colour(b.colour)) << x << "," << y;
        ++height;
      }
      EXPECT_EQ(height, b.height) << "column " << x;
      // Everything above the bar up to row 1 must be black, so a bar that is too short cannot go
      // unnoticed.
      for (int y = 1; y <= 16 - b.height; ++y) EXPECT_EQ(screen.pixel(x, y), black) << x << "," << y;
    }
    EXPECT_EQ(screen.pixel(left + 4, 16), black) << "a column apart from the next bar";
  }
}

// Each text of the flash shown whole, and nothing of what follows its field: the 5-byte code
// and the build date fill their fields without a zero, and here a letter follows the code's.
TEST_F(ProbexTest, TheIdentityPageShowsEachFlashTextWholeAndNothingPastItsField) {
  namespace flash = sim::flash;
  boot();  // the window is there from the first boot on
  auto field = [](uintptr_t address, int size) {
    const char* text = reinterpret_cast<const char*>(address);
    // strnlen caps each text at its field size, so the expected texts end where the field ends
    // even without a zero.
    return std::string(text, strnlen(text, size_t(size)));
  };
  const uintptr_t after_code = flash::kHardwareCode + flash::kHardwareCodeSize;
  const char kept = *reinterpret_cast<const char*>(after_code);
  // A letter is written right after the 5-byte code field, which has no zero of its own. A reader
  // that ran past the field would show this letter; the field is written back at the end.
  flash::write(after_code, "Z", 1);
  const std::string code = field(flash::kHardwareCode, flash::kHardwareCodeSize);
  const std::string imei = field(flash::kImei, flash::kImeiSize);
  const std::string core = field(flash::kCoreVersion, flash::kCoreVersionSize);
  const std::string date = field(flash::kBuildDate, flash::kBuildTextSize);
  const std::string time = field(flash::kBuildTime, flash::kBuildTextSize);
  EXPECT_EQ(code.size(), 5u);
  EXPECT_EQ(date.size(), 8u);
  EXPECT_EQ(imei.size(), 15u);
  std::string hash;
  for (int i = 0; i < flash::kHashSize; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", reinterpret_cast<const uint8_t*>(flash::kHash)[i]);
    // Each byte gives two hex digits, with a dash before every second byte: the bytes 12 34 56
    // give "1234-56".
    hash += (i > 0 && i % 2 == 0 ? "-" : "") + std::string(two);
  }

  start();
  show(Info, 2);
  EXPECT_EQ(texts(), (Texts{"Info",
                            std::string("General info Труба:: ") + flash::phone_info(9) + "[" + code + "]-" +
                                flash::phone_info(7) + "  IMEI: " + imei + " HASH: " + hash + "  BCORE vers: " + core +
                                " Сборка:" + date + " " + time}));
  controls().key(RED_BUTTON);
  flash::write(after_code, &kept, 1);
}

TEST_F(ProbexTest, MscrposRulesOverTheScreenshotWithItsLabelAtTheTopNearTheBottom) {
  boot();
  put_file("0:\\ZBin\\img\\shot.png", data_file("0/ZBin/img/shot.png"));
  start();
  show(Mscrpos, 10);
  // With st 10, up takes y 0 to 166, and left takes x 0 to -10 + 132 = 122 (7A), matching the
  // label checked next.
  controls().key(UP_BUTTON);
  controls().key(LEFT_BUTTON);
  EXPECT_TRUE(shows("122,166 (7A,A6) st:10"));
  expect_screen("mscrpos-shot");
}

}  // namespace
