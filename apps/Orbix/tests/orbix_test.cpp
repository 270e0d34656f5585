// Orbix: which appointments become lines, their texts and colour classes, where the block
// stands, when it is drawn, the scrolling and the reloads.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "screens/idle_screen.h"
#include "orbix_fixture.h"
#include "controls/reconfig.h"
#include "text/wide.h"

// The defaults as the program carries them (the fixture writes them as the settings file).
DEFINE_CONFIG(orbix_config, ORBIX_CONFIG);

namespace {

using Rows = std::vector<std::string>;

// Adds nothing to the fixture: each test writes organizer text and settings, starts at a clock,
// posts a message and reads what is drawn.
class OrbixTest : public OrbixFixture {};

// Class colours told apart: current cyan, today yellow, another day green, remote magenta;
// separators red.
const OrbixFixture::Settings kColours = {{"Remote Color", "FF00FF64"}, {"Line Color", "FF000064"}};
struct Rgb {
  uint8_t r, g, b;
};
// Indexed by the class numbers in Case::classes, 1 to 4, so entry 0 is unused. 1 and 2 are the
// default Current and Today colours, 3 the default Tommorow Color, and 4 kColours' Remote Color.
// kColours changes Remote and Line Color because their defaults equal Tommorow green and Today
// yellow, and the classes could not be told apart.
const Rgb kClassColour[] = {{}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0}, {255, 0, 255}};

TEST_F(OrbixTest, LinesFromTheOrganizer) {
  struct Case {
    const char* what;
    std::string now;
    std::string records;
    OrbixFixture::Settings settings;
    Rows lines;               // date, text, date, text, ... top to bottom
    std::vector<int> classes;  // of the lines drawn, top to bottom
  };
  // Six appointments out of date order, one a day from 15 to 20 June. With the clock at 08:00 on
  // the 15th, A is today's and the rest fall on later days.
  const std::string six =
      "class=meet | text=F | start=2009-06-20 10:00\n"
      "class=meet | text=A | start=2009-06-15 13:00\n"
      "class=meet | text=B | start=2009-06-16 09:00\n"
      "class=meet | text=E | start=2009-06-19 10:00\n"
      "class=meet | text=C | start=2009-06-17 09:00\n"
      "class=meet | text=D | start=2009-06-18 10:00\n";
  // Other days show "day/month" with no leading zeros (16/6, 2/1). Today's appointments show their
  // start time (9:30), and a current one its end time. For the window: from 28 December with "Max
  // Day Before" 7, 2 January is five days on and stays. 5 January is eight days on and shows only
  // with "Show Future App", as a remote line of class 4. A record without text draws its date
  // alone.
  const Case cases[] = {
      {"earlier first, today's as times", "2009-06-15 08:00:00",
       "class=meet | text=Ten | start=2009-06-15 10:00\nclass=meet | text=Half past nine | start=2009-06-15 09:30\n",
       {{"Drawing lines", "To DOWN"}},
       {"9:30", "Half past nine", "10:00", "Ten"}, {2, 2}},
      {"minutes below 10", "2009-06-15 08:00:00", "class=call | text=Ring | start=2009-06-15 09:05\n", {},
       {"9:05", "Ring"}, {2}},
      {"current hidden without Show Current App", "2009-06-15 12:00:00",
       "class=meet | text=Now | start=2009-06-15 11:00 | end=2009-06-15 13:00\n", {}, {}, {}},
      {"current with its end time", "2009-06-15 12:00:00",
       "class=meet | text=Now | start=2009-06-15 11:00 | end=2009-06-15 13:00\n", {{"Show Current App", "on"}},
       {"13:00", "Now"}, {1}},
      {"ended", "2009-06-15 12:00:00", "class=meet | text=Past | start=2009-06-15 10:00 | end=2009-06-15 11:00\n",
       {{"Show Current App", "on"}}, {}, {}},
      {"birthday on another day with its type", "2009-05-01 12:00:00",
       "class=birth | type | text=Jana | start=2009-05-05 00:00 | end=2009-05-05 23:59\n",
       {{"Show App type", "on"}}, {"5/5", "Jana /BIRTH/"}, {3}},
      {"type label only with the setting", "2009-05-01 12:00:00",
       "class=birth | type | text=Jana | start=2009-05-05 00:00\n", {}, {"5/5", "Jana"}, {3}},
      {"the class carries over to the next record", "2009-05-01 12:00:00",
       "class=call | text=A | start=2009-05-02 10:00\ntype | text=B | start=2009-05-03 10:00\n",
       {{"Show App type", "on"}, {"Drawing lines", "To DOWN"}}, {"2/5", "A", "3/5", "B /CALL/"}, {3, 3}},
      {"a class outside the six drops the record", "2009-05-01 12:00:00",
       "class=3 | text=Odd | start=2009-05-02 10:00\nclass=meet | text=Kept | start=2009-05-03 10:00\n", {},
       {"3/5", "Kept"}, {3}},
      {"a dropped record lends nothing to the next", "2009-05-01 12:00:00",
       "text=Lost | start=2009-05-02 10:00 | class=3\nclass=1 | start=2009-05-04 08:00\n", {}, {"4/5"}, {3}},
      {"equal starts keep file order", "2009-06-15 08:00:00",
       "class=meet | text=First | start=2009-06-16 10:00\nclass=meet | text=Second | start=2009-06-16 10:00\n",
       {{"Drawing lines", "To DOWN"}}, {"16/6", "First", "16/6", "Second"}, {3, 3}},
      {"five earliest of six, three lines", "2009-06-15 08:00:00", six, {{"Drawing lines", "To DOWN"}},
       {"13:00", "A", "16/6", "B", "17/6", "C"}, {2, 3, 3}},
      {"five lines", "2009-06-15 08:00:00", six, {{"APPs on MS", "5"}, {"Drawing lines", "To DOWN"}},
       {"13:00", "A", "16/6", "B", "17/6", "C", "18/6", "D", "19/6", "E"}, {2, 3, 3, 3, 3}},
      {"earliest lowest", "2009-06-15 08:00:00", six, {{"Apps sorting", "Earliers DOWN"}, {"Drawing lines", "To DOWN"}},
       {"17/6", "C", "16/6", "B", "13:00", "A"}, {3, 3, 2}},
      {"earliest lowest with fewer appointments than lines", "2009-06-15 08:00:00",
       "class=meet | text=A | start=2009-06-16 10:00\nclass=meet | text=B | start=2009-06-17 10:00\n",
       {{"Apps sorting", "Earliers DOWN"}}, {"17/6", "B", "16/6", "A"}, {3, 3}},
      {"a week ahead reaches into the next year", "2009-12-28 12:00:00",
       "class=meet | text=In | start=2010-01-02 10:00\nclass=meet | text=Out | start=2010-01-05 10:00\n",
       {{"Max Day Before", "7"}, {"Drawing lines", "To DOWN"}}, {"2/1", "In"}, {3}},
      {"beyond the window with Show Future App", "2009-12-28 12:00:00",
       "class=meet | text=In | start=2010-01-02 10:00\nclass=meet | text=Out | start=2010-01-05 10:00\n",
       {{"Max Day Before", "7"}, {"Show Future App", "on"}, {"Drawing lines", "To DOWN"}},
       {"2/1", "In", "5/1", "Out"}, {3, 4}},
      {"ignored items play no part", "2009-06-15 08:00:00",
       "class=meet | text=Kept | !text=Ignored | start=2009-06-16 10:00 | !start=2009-06-15 09:00 | mobile=123\n", {},
       {"16/6", "Kept"}, {3}},
  };
  // Each case gets its own organizer and settings. The settings apply in order: kColours, then
  // position 0,60, then the case's own, so a case can override either.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping the previous phone lets start() below boot a new one with this case's clock.
    phone_.reset();
    organizer(c.records);
    Settings s = kColours;
    s.push_back({"Text position", "0,60"});
    s.insert(s.end(), c.settings.begin(), c.settings.end());
    settings(s);
    start(c.now);
    // The message makes the idle screen repaint and Orbix draw its lines after it.
    post();
    EXPECT_EQ(drawn(), c.lines);
    // Each line's colour in its row, the rows counted from the block's top (To DOWN: below Y;
    // To UP: above Y, the last line ending at Y + 1).
    int h = font_height();
    bool down = false;
    // Without a "Drawing lines" setting the default To UP applies.
    for (const auto& [name, value] : c.settings) down = down || (name == "Drawing lines" && value == "To DOWN");
    int n = int(c.classes.size());
    // To DOWN starts one row under Y. To UP ends at row Y, so its top is n rows higher: with h =
    // 16 and two lines, top = 61 - 32 = 29, giving bands 29..44 and 45..60.
    int top = down ? 60 + 1 : 60 + 1 - n * h;
    for (int k = 0; k < n; ++k) {
      const Rgb& rgb = kClassColour[c.classes[size_t(k)]];
      // A band passes if any pixel in it has the class colour, so this checks which row each
      // colour falls in, not the whole line.
      EXPECT_TRUE(band_has(top + k * h, top + (k + 1) * h - 1, rgb.r, rgb.g, rgb.b)) << "line " << k;
    }
  }
}

// One today line, measured by where its yellow text ends under each of the three "Text align"
// choices.
TEST_F(OrbixTest, TheThreeAlignments) {
  organizer("class=meet | text=Alpha | start=2009-06-15 10:00\n");
  // Column widths as the test reckons them: the text's width in font 7 plus one pixel.
  auto width = [&](const std::u16string& text) { return phone().screen().text_width(text, 7) + 1; };
  // The rightmost pixel of the line's colour: the text's end, which moves with the block's left edge.
  auto right_end = [&] {
    uint16_t yellow = sim::rgb565(255, 255, 0);
    int right = -1;
    for (int y = 61; y < 61 + font_height(); ++y)
      for (int x = 0; x < 132; ++x)
        if (phone().screen().pixel(x, y) == yellow) right = std::max(right, x);
    return right;
  };
  std::map<std::string, int> ends;
  for (const char* align : {"Left", "Centered", "Right"}) {
    phone_.reset();
    // Line Color is made red so the separators, yellow by default, are not taken for the
    // today-coloured text.
    settings({{"Text align", align}, {"Text position", "4,60"}, {"Drawing lines", "To DOWN"}, {"Line Color", "FF000064"}});
    start("2009-06-15 08:00:00");
    post();
    ends[align] = right_end();
  }
  // W and T are the text and time columns, S is the default 2-pixel "Space btwn Date & APP", and X
  // is the position's x.
  int W = width(u"Alpha"), T = width(u"10:00"), S = 2, X = 4;
  // The block's left edge is X for Left and 132 − W − T − S − X for Right. With W = 30 and T = 25,
  // Right's edge is at 71, so its end lies 67 pixels right of Left's.
  EXPECT_EQ(ends["Right"] - ends["Left"], (132 - W - T - S - X) - X);
  // Centered uses half of Right's edge, rounded down: 71 / 2 = 35, so its end lies 35 − 4 = 31
  // pixels right of Left's.
  EXPECT_EQ(ends["Centered"] - ends["Left"], (132 - W - T - S - X) / 2 - X);
}

// With the default position 0,124 and the default To UP, three lines stack above Y with a red
// separator one row clear on each side.
TEST_F(OrbixTest, BlockAboveThePositionWithItsSeparators) {
  organizer(
      "class=meet | text=A | start=2009-06-15 13:00\n"
      "class=meet | text=B | start=2009-06-16 09:00\n"
      "class=meet | text=C | start=2009-06-17 09:00\n");
  settings(kColours);
  start("2009-06-15 08:00:00");
  post();
  int h = font_height();
  // Three rows above y = 125; separators (red) at Y + 2 and Y - 1 - 3h.
  EXPECT_TRUE(band_has(125 - 3 * h, 124, 0, 255, 0));
  // Nothing green from row 126 down to row 175.
  EXPECT_FALSE(band_has(126, 175, 0, 255, 0));
  EXPECT_TRUE(band_has(126, 126, 255, 0, 0));
  EXPECT_TRUE(band_has(124 - 1 - 3 * h, 124 - 1 - 3 * h, 255, 0, 0));
  // The block and one blank row at each end hold no separator: with h = 16 the block runs 77..124
  // and the separators sit at 75 and 126.
  EXPECT_FALSE(band_has(124 - 3 * h, 125, 255, 0, 0));
  // Compares the whole screen with the stored picture named to_up_three_lines.
  expect_screen("to_up_three_lines");
}

// With no lines, the upper separator's row Y − 1 − n·h gives 123 at n = 0, and no lower separator
// is drawn.
TEST_F(OrbixTest, NoAppointmentDrawsOnlyTheUpperSeparator) {
  settings(kColours);
  start("2009-06-15 08:00:00");  // no organizer at all
  post();
  EXPECT_EQ(drawn(), Rows{});
  EXPECT_TRUE(band_has(123, 123, 255, 0, 0));
  EXPECT_FALSE(band_has(124, 175, 255, 0, 0));
  EXPECT_FALSE(band_has(0, 122, 255, 0, 0));
}

// "Show In" against the keypad lock: each choice decides whether the line shows while unlocked,
// while locked, or both.
TEST_F(OrbixTest, ShowInFollowsTheKeypadLock) {
  organizer("class=meet | text=A | start=2009-06-16 09:00\n");
  struct Case {
    const char* show_in;
    bool unlocked, locked;
  };
  const Case cases[] = {{"Unlock", true, false}, {"Lock", false, true}, {"Both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show_in);
    phone_.reset();
    settings({{"Show In", c.show_in}});
    start("2009-06-15 08:00:00");
    post();
    EXPECT_EQ(!drawn().empty(), c.unlocked);
    // The lock is set on the same phone after the unlocked check, and the next message redraws
    // under it.
    phone().state().modes.locked = true;
    post();
    EXPECT_EQ(!drawn().empty(), c.locked);
  }
  // "Show Orbix" off: nothing at all.
  phone_.reset();
  // Applied after settings() turns "Show Orbix" on, so it turns it back off.
  settings({{"Show Orbix", "off"}});
  start("2009-06-15 08:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{});
}

// Seven appointments, with 9 written straight into "APPs on MS" outside its 0..5 range. Ten rows
// means five lines, each a date and a text.
TEST_F(OrbixTest, AppsOnScreenAboveFiveCountsAsFive) {
  std::string records;
  for (int d = 16; d <= 22; ++d) records += "class=meet | text=x | start=2009-06-" + std::to_string(d) + " 10:00\n";
  organizer(records);
  settings({{"Drawing lines", "To DOWN"}, {"Text position", "0,40"}});
  // The file is the raw block, so it is copied into the struct, changed and written back whole.
  std::string block = read_file(kOrbixFile);
  orbix_config_records::orbix_config_t values;
  memcpy(&values, block.data(), sizeof values);
  values.MAX_APP_SHOWED.value = 9;  // beyond the editor's range
  put_file(kOrbixFile, std::string(reinterpret_cast<const char*>(&values), sizeof values));
  start("2009-06-15 08:00:00");
  post();
  EXPECT_EQ(drawn().size(), 10u);
}

// A 40-character line too wide for the 132-pixel screen scrolls. The first timer comes after 216
// ticks, one second, then one step every 135 ticks and a 1080-tick pause at the end.
TEST_F(OrbixTest, ScrollsInStepsOf135TicksAndPausesAtTheEnd) {
  std::string text(40, 'w');
  organizer("class=meet | text=" + text + " | start=2009-06-15 10:00\n");
  settings({{"Scrolling", "on"}});
  start("2009-06-15 08:00:00");
  sim::Timers& timers = phone().timers();
  // Ticks until the program's next timer fires.
  auto next_in = [&] { return *timers.next_program_due() - timers.now(); };
  EXPECT_EQ(next_in(), 216u);
  // The limit: text and time columns, space and position beyond the screen's width.
  auto width = [&](const std::u16string& s) { return phone().screen().text_width(s, 7) + 1; };
  int W = width(std::u16string(text.begin(), text.end())), T = width(u"10:00");
  // The overflow in pixels: text and time columns, the 2-pixel space and position x 0, less the
  // screen's 132.
  int limit = W + T + 2 + 0 - 132;
  // A few steps at least are needed for the before and after comparison to mean anything.
  ASSERT_GT(limit, 2);
  controls().wait(216);
  post();
  std::vector<uint16_t> first;
  // Samples the middle row of the single line, which with To UP ends at row 124.
  for (int x = 0; x < 132; ++x) first.push_back(phone().screen().pixel(x, 124 - font_height() / 2));
  // One step per pixel of overflow, each 135 ticks after the last.
  for (int step = 1; step < limit; ++step) {
    ASSERT_EQ(next_in(), 135u) << step;
    controls().wait(135);
  }
  post();
  std::vector<uint16_t> last;
  for (int x = 0; x < 132; ++x) last.push_back(phone().screen().pixel(x, 124 - font_height() / 2));
  EXPECT_NE(first, last);  // the text has moved
  EXPECT_EQ(next_in(), 135u);
  controls().wait(135);  // the offset has reached the limit: back to the start after a pause
  // The pause before scrolling starts over lasts 1080 ticks, eight steps' worth.
  EXPECT_EQ(next_in(), 1080u);
  controls().wait(1080);
  // After the pause the normal step resumes.
  EXPECT_EQ(next_in(), 135u);
}

// With "Reload Period min" at 2 the organizer is read again every two minutes; a reconfiguration
// has it read again at once.
TEST_F(OrbixTest, ReloadsOnItsPeriodAndOnReconfiguration) {
  organizer("class=meet | text=A | start=2009-06-16 09:00\n");
  settings({{"Reload Period min", "2"}});
  start("2009-06-15 08:00:00");
  post();
  EXPECT_EQ(drawn(), (Rows{"16/6", "A"}));
  organizer("class=meet | text=B | start=2009-06-16 08:00\n");
  // 12960 ticks is one minute at 216 ticks a second, half the period, so the old line stays.
  controls().wait(12960);
  post();
  EXPECT_EQ(drawn(), (Rows{"16/6", "A"}));
  // Two minutes in, the reload picks up B.
  controls().wait(12960);
  post();
  EXPECT_EQ(drawn(), (Rows{"16/6", "B"}));

  organizer("class=meet | text=C | start=2009-06-16 07:00\n");
  set("Show App type", "on");
  // The path is given in capitals and still matches the settings file; Orbix answers with its
  // notice.
  ASSERT_TRUE(controls().reconfig("4:\\ZBIN\\ETC\\ORBIX.BCFG"));
  EXPECT_EQ(phone().log().with("MSG").back(), "MSG 1 Orbix config updated!");
  // Two seconds later the new organizer shows without waiting for the period.
  controls().wait(432);
  post();
  EXPECT_EQ(drawn(), (Rows{"16/6", "C"}));
}

TEST_F(OrbixTest, LargeRecordsAndNoMemory) {
  // A record over 64 KiB is skipped; the others stay.
  organizer("class=meet | text=Big | start=2009-06-16 09:00\nclass=meet | text=Small | start=2009-06-17 09:00\n");
  // Padding the first record's file with 70000 zero bytes takes Big past 64 KiB.
  put_file("0:\\System\\apo\\app\\00\\00", read_file("0:\\System\\apo\\app\\00\\00") + std::string(70000, '\0'));
  settings({});
  start("2009-06-15 08:00:00");
  post();
  EXPECT_EQ(drawn(), (Rows{"17/6", "Small"}));

  // No memory for the record buffer: no appointment.
  phone_.reset();
  sim::PhoneOptions options;
  options.heap = 60000;
  start("2009-06-15 08:00:00", options);
  post();
  EXPECT_EQ(drawn(), Rows{});
}

// The label that "Show App type" adds is cut along with the rest: the row is exactly 80 x's with
// no /BIRTH/.
TEST_F(OrbixTest, TextsAreCutTo80Characters) {
  organizer("class=birth | type | text=" + std::string(100, 'x') + " | start=2009-06-16 09:00\n");
  settings({{"Show App type", "on"}});
  start("2009-06-15 08:00:00");
  post();
  ASSERT_EQ(drawn().size(), 2u);
  EXPECT_EQ(drawn()[1], std::string(80, 'x'));
}

TEST_F(OrbixTest, SwitchingOffLeavesNothingBehind) {
  organizer("class=meet | text=A | start=2009-06-16 09:00\n");
  settings({{"Scrolling", "on"}});
  start("2009-06-15 08:00:00");
  // 1000 ticks lets the first timer fire, so scrolling is under way when the phone switches off.
  controls().wait(1000);
  controls().switch_off();
  EXPECT_EQ(phone().log().with("END"), (Rows{"END Orbix"}));
}

// With no settings file, Orbix writes its compiled defaults. The listing follows ORBIX_CONFIG
// entry for entry, with levels nested and each colour's last byte, 100, shown as 64.
TEST_F(OrbixTest, WritesItsWholeSettingsBlockWhenThereIsNone) {
  boot();
  ASSERT_TRUE(PhoneTest::start("Orbix"));
  std::string bytes = read_file("4:\\ZBin\\etc\\Orbix.bcfg");
  std::string error;
  auto records = bcfg::parse(bytes, error);
  ASSERT_TRUE(records) << error;
  EXPECT_EQ(bcfg::list(bytes, *records),
              "Show Orbix: check = off\n"
              "APPs on MS: unsigned 0..5 = 3\n"
              "Show Future App: check = off\n"
              "Show Current App: check = off\n"
              "Reload Period min: unsigned 0..99 = 10\n"
              "Display conf: level {\n"
              "  Text position: position = 0,124\n"
              "  Show In: choice of 3 = Unlock [Lock, Unlock, Both]\n"
              "  Scrolling: check = off\n"
              "  Apps conf: level {\n"
              "    Drawing lines: choice of 2 = To UP [To DOWN, To UP]\n"
              "    Apps sorting: choice of 2 = Earliers UP [Earliers UP, Earliers DOWN]\n"
              "    Max Day Before: unsigned 0..127 = 0\n"
              "    Show App type: check = off\n"
              "  }\n"
              "  Text conf: level {\n"
              "    Font: unsigned 0..10 = 7\n"
              "    Text align: choice of 3 = Left [Left, Centered, Right]\n"
              "    Space btwn Date & APP: unsigned 0..24 = 2\n"
              "    App Attr: unsigned 0..128 = 32\n"
              "    Date attr: unsigned 0..128 = 36\n"
              "  }\n"
              "  Color conf: level {\n"
              "    Current Color: colour = 00 FF FF 64\n"
              "    Today Color: colour = FF FF 00 64\n"
              "    Tommorow Color: colour = 00 FF 00 64\n"
              "    Remote Color: colour = 00 FF 00 64\n"
              "    Line Color: colour = FF FF 00 64\n"
              "  }\n"
              "}\n");
}

}  // namespace
