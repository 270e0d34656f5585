// Feastly on the idle screen: the names and reminders of today and the next days, the cuts and
// the cap, when it draws and when it reads its files again.
#include <string>
#include <vector>

#include "feastly_fixture.h"
#include "screens/idle_screen.h"
#include "screen/palette.h"
#include "controls/reconfig.h"

// The defaults as the program carries them (the fixture writes them as the settings file).
DEFINE_CONFIG(feastly_config, FEASTLY_CONFIG);

namespace {

using Rows = std::vector<std::string>;

// Adds nothing to the fixture; it only gives the tests below their own suite name.
class FeastlyTest : public FeastlyFixture {};

// Two days of names in the names file's form: day.month, a colon, the text and CRLF. The 25th's
// text holds bytes above 0x7F, so every case using it also goes through the default CZ/SK code
// page.
const std::string kChristmas = "24.12:Adam a Eva\r\n25.12:Bo\x9E\xED hod\r\n";

// Each row shows what is drawn for one names file and one reminders file. From the expectations:
// today's names are joined by "   *", and each later day's names carry one more "+". Reminders
// come first with "-" and, for another day, that day's date. Text past the cut ends in " ... ".
TEST_F(FeastlyTest, NamesAndRemindersOfTheShownDays) {
  struct Case {
    const char* what;
    std::string clock;
    std::string next_days;
    std::string names;
    std::string reminders;
    std::string shown;  // line breaks show as spaces
  };
  std::string long_name(120, 'n');
  const Case cases[] = {
      {"tomorrow's names after today's", "2009-12-24 10:00:00", "1", kChristmas, "", "Adam a Eva   +Boží hod "},
      {"two names today", "2009-06-15 10:00:00", "0", "15.6:V\xEDt\r\n15.6:Vi\x9D\x61\r\n", "",
       "Vít   *Viťa "},
      {"a reminder for tomorrow with its date", "2009-12-24 10:00:00", "1", kChristmas, "25.12:D\xE1rky\r\n",
       "-25.12.: Dárky   *Adam a Eva   +Boží hod"},
      {"reminders of two days", "2009-12-24 10:00:00", "1", "", "24.12:Koupit kapra\r\n24.12:Stromek\r\n25.12:M\x9A" "e\r\n",
       "-Koupit kapra -Stromek -25.12.: Mše "},
      {"31 December with two next days", "2009-12-31 10:00:00", "2",
       "31.12:Silvestr\r\n1.1:Nov\xFD rok\r\n2.1:Karina\r\n", "", "Silvestr   +Nový rok   ++Karina "},
      {"month 13 is December", "2009-12-07 10:00:00", "0", "7.13:x\r\n", "", "x "},
      {"day 32 is the 31st", "2009-12-31 10:00:00", "0", "32.12:y\r\n", "", "y "},
      {"a long run of digits", "2009-12-31 10:00:00", "0", "0000000000031.000000012:z\r\n", "", "z "},
      {"comment lines are never shown", "2009-12-07 10:00:00", "0", ";7.12:hidden\r\n7.12:shown\n", "", "shown "},
      {"text before a date is skipped", "2009-12-07 10:00:00", "0", "junk 7.12:kept", "", "kept "},
      {"only tomorrow has names: no blank first line", "2009-12-24 10:00:00", "1", "25.12:Bo\x9E\xED hod\r\n", "",
       "+Boží hod "},
      {"a name of 100 characters is whole", "2009-06-15 10:00:00", "0", "15.6:" + std::string(100, 'a'), "",
       std::string(100, 'a') + " "},
      {"101 characters are cut to 96", "2009-06-15 10:00:00", "0", "15.6:" + std::string(101, 'a'), "",
       std::string(96, 'a') + " ... "},
      {"reminders cut at 116", "2009-06-15 10:00:00", "0", "", "15.6:" + std::string(121, 'r'),
       "-" + std::string(116, 'r') + " ... "},
      {"reminders of 120 characters are whole", "2009-06-15 10:00:00", "0", "", "15.6:" + std::string(120, 'r'),
       "-" + std::string(120, 'r') + " "},
      {"nothing for today: a blank", "2009-06-15 10:00:00", "0", "16.6:x\r\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case boots a new phone after writing its own files, so nothing read by the previous
    // case is kept.
    phone_.reset();
    settings({{"Numbers of Next Namedays", c.next_days}});
    put_file(kNamesFile, c.names);
    put_file(kRemindersFile, c.reminders);
    start(c.clock);
    post();
    // An empty expectation means no row at all besides the clock, not one empty row, as the last
    // case needs.
    EXPECT_EQ(drawn(), *c.shown.c_str() ? Rows{c.shown} : Rows{});
  }
}

TEST_F(FeastlyTest, ReadingStopsWhenTheTextsHold512Characters) {
  // Five 100-character lines for tomorrow fill the texts: today's line after them is never read.
  std::string names;
  // Each line is "25.12:", 100 letters and CRLF. Five of them fill the texts before the later
  // "24.12:Adam" line is reached, so only tomorrow's text is shown. It is cut to "+" and 95
  // letters, 96 characters before " ... ".
  for (int i = 0; i < 5; ++i) names += "25.12:" + std::string(100, char('a' + i)) + "\r\n";
  settings({{"Numbers of Next Namedays", "1"}});
  put_file(kNamesFile, names + "24.12:Adam\r\n");
  start("2009-12-24 10:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{"+" + std::string(95, 'a') + " ... "});

  // With four of them, today's line still fits.
  names.clear();
  // With four lines, "Adam" is read too. "Adam   " takes 7 of the same 96 characters, so the first
  // name is cut to 95 - 7 = 88 letters.
  for (int i = 0; i < 4; ++i) names += "25.12:" + std::string(100, char('a' + i)) + "\r\n";
  // There is no settings call here: the settings file written above, with one next day, is still
  // in place after the reset.
  phone_.reset();
  put_file(kNamesFile, names + "24.12:Adam\r\n");
  start("2009-12-24 10:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{"Adam   +" + std::string(88, 'a') + " ... "});
}

TEST_F(FeastlyTest, NextDaysBeyondThreeAreClamped) {
  // A settings file written with 9 next days (beyond the editor's range) shows three.
  settings({});
  // The raw block is changed by hand because the editor's record holds only 0..3, as the listing
  // in the last test shows.
  std::string block = read_file(kSettingsFile);
  feastly_config_records::feastly_config_t values;
  memcpy(&values, block.data(), sizeof values);
  values.maxPredict.value = 9;
  put_file(kSettingsFile, std::string(reinterpret_cast<const char*>(&values), sizeof values));
  put_file(kNamesFile, "1.1:a\r\n2.1:b\r\n3.1:c\r\n4.1:d\r\n5.1:e\r\n");
  start("2010-01-01 10:00:00");
  post();
  // From 1 January, today and three next days are drawn; the 5th's name is never reached.
  EXPECT_EQ(drawn(), Rows{"a   +b   ++c   +++d "});
}

// The box is the default X-pos 5, Y-pos 75, Width 125 and Height 98. Palette indices 2 and 1 are
// the default colours with and without a reminder.
TEST_F(FeastlyTest, AReminderOfAShownDayChangesTheColour) {
  // Pixels of the outline (the brush) in the text's box, by palette index.
  auto outline_pixels = [&](int index) {
    const uint8_t* c = sim::palette_colour(index);
    uint16_t want = sim::rgb565(c[0], c[1], c[2]);
    int n = 0;
    for (int y = 75; y <= 75 + 98; ++y)
      for (int x = 5; x <= 5 + 125; ++x) n += phone().screen().pixel(x, y) == want;
    return n;
  };
  for (bool reminder : {false, true}) {
    SCOPED_TRACE(reminder);
    phone_.reset();
    settings({{"Numbers of Next Namedays", "1"}});
    put_file(kNamesFile, kChristmas);
    // With today the 24th and one next day, a reminder for the 26th falls outside the shown days
    // and leaves the colour as without a reminder.
    put_file(kRemindersFile, reminder ? "25.12:D\xE1rky\r\n" : "26.12:D\xE1rky\r\n");
    start("2009-12-24 10:00:00");
    post();
    EXPECT_EQ(outline_pixels(2) > 0, reminder);
    EXPECT_EQ(outline_pixels(1) > 0, !reminder);
  }
  // Compares the screen left by the last pass, the one with tomorrow's reminder.
  expect_screen("reminder_tomorrow");
}

TEST_F(FeastlyTest, ShowInLockedOrUnlocked) {
  settings({{"Show In ...", "Locked"}});
  put_file(kNamesFile, "15.6:V\xEDt\r\n");
  start("2009-06-15 10:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{});
  // The locked state only shows after the next message makes the daemon draw.
  phone().state().modes.locked = true;
  post();
  EXPECT_EQ(drawn(), Rows{"Vít "});

  set("Show In ...", "Unlocked");
  ASSERT_TRUE(controls().reconfig(kSettingsFile));
  post();
  EXPECT_EQ(drawn(), Rows{});  // the idle screen's repaint took the text away
}

TEST_F(FeastlyTest, Message2732HidesAndShows) {
  settings({});
  put_file(kNamesFile, "15.6:V\xEDt\r\n");
  start("2009-06-15 10:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{"Vít "});
  // The first 2732 hides the text and a plain message keeps it hidden; the second 2732 shows it
  // again.
  post(2732);
  EXPECT_EQ(drawn(), Rows{});
  post();
  EXPECT_EQ(drawn(), Rows{});
  post(2732);
  EXPECT_EQ(drawn(), Rows{"Vít "});
}

TEST_F(FeastlyTest, ReconfigurationSwitchesTheCodePage) {
  settings({});
  put_file(kNamesFile, "15.6:V\xEDt\r\n");
  put_file(kRussianFile, "15.6:\x88\xA3\xAE\xE0\xEC\r\n");  // Игорь in code page 866
  start("2009-06-15 10:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{"Vít "});
  set("Code Page", "RU/Int");
  // The path differs from kSettingsFile in letter case and is still taken as Feastly's own file.
  ASSERT_TRUE(controls().reconfig("4:\\zbin\\ETC\\feastly.bcfg"));
  EXPECT_EQ(phone().log().with("MSG").back(), "MSG 1 Feastly config updated!");
  controls().wait(2 * 216);  // the message box goes
  post();
  // After the reload, the names come from the Russian file, read in the code page just set.
  EXPECT_EQ(drawn(), Rows{"Игорь "});
  // Another program's file changes nothing.
  set("Code Page", "CZ/SK");
  // The CZ/SK now written to the file is not taken, since this reload names another program's
  // file.
  ASSERT_TRUE(controls().reconfig("4:\\ZBin\\etc\\Trickle.bcfg"));
  EXPECT_EQ(drawn(), Rows{"Игорь "});
}

TEST_F(FeastlyTest, TheNextDayBringsItsNamesAfterMidnight) {
  settings({});
  put_file(kNamesFile, kChristmas);
  put_file(kRemindersFile, "25.12:Zavolat babi\r\n");
  start("2009-12-24 23:59:00");
  post();
  EXPECT_EQ(drawn(), Rows{"Adam a Eva "});
  // kMinute ticks move the clock from 23:59 into 25 December. That day's reminder comes first and
  // its name follows it.
  controls().wait(kMinute);
  post();
  EXPECT_EQ(drawn(), Rows{"-Zavolat babi   *Boží hod"});
}

TEST_F(FeastlyTest, RealtimeLoadingReadsTheFilesAtEveryDrawing) {
  // With this setting, neither the names file nor the settings file needs a reload message: each
  // post reads them again.
  settings({{"Realtime loading file", "Yes"}});
  put_file(kNamesFile, "15.6:V\xEDt\r\n");
  start("2009-06-15 10:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{"Vít "});
  put_file(kNamesFile, "15.6:Vilibald\r\n");
  post();
  EXPECT_EQ(drawn(), Rows{"Vilibald "});
  // The settings too, with the code page they name.
  set("Code Page", "RU/Int");
  put_file(kRussianFile, "15.6:\x88\xA3\xAE\xE0\xEC\r\n");
  post();
  EXPECT_EQ(drawn(), Rows{"Игорь "});
}

TEST_F(FeastlyTest, MissingFilesAndNoMemoryShowNothing) {
  settings({});
  start("2009-06-15 10:00:00");
  post();
  EXPECT_EQ(drawn(), Rows{});  // a blank
  // A file the heap cannot hold is skipped.
  phone_.reset();
  // The file holds more than 200000 bytes against a heap of 150000, so even the line for today at
  // its start is not shown.
  put_file(kNamesFile, "15.6:V\xEDt\r\n" + std::string(200000, ';'));
  sim::PhoneOptions options;
  options.clock = "2009-06-15 10:00:00";
  options.heap = 150000;
  boot(options);
  ASSERT_TRUE(PhoneTest::start("Feastly"));
  post();
  EXPECT_EQ(drawn(), Rows{});  // a blank
}

TEST_F(FeastlyTest, SwitchingOffLeavesNothingBehind) {
  settings({});
  put_file(kNamesFile, kChristmas);
  start("2009-12-24 10:00:00");
  post();
  controls().switch_off();
  // Exactly one END line: the program ended once when the phone was switched off.
  EXPECT_EQ(phone().log().with("END").size(), 1u);
}

TEST_F(FeastlyTest, WritesItsWholeSettingsBlockWhenThereIsNone) {
  // There is no settings call here, so no Feastly.bcfg exists before the start; the fixture only
  // made its folder.
  boot();
  ASSERT_TRUE(PhoneTest::start("Feastly"));
  std::string bytes = read_file("4:\\ZBin\\etc\\Feastly.bcfg");
  std::string error;
  auto records = bcfg::parse(bytes, error);
  ASSERT_TRUE(records) << error;
  // The listing gives each record's type, range or choices, and default, in file order.
  EXPECT_EQ(bcfg::list(bytes, *records),
              "X-pos: unsigned 0..131 = 5\n"
              "Y-pos: unsigned 0..175 = 75\n"
              "Width: unsigned 0..132 = 125\n"
              "Height: unsigned 0..176 = 98\n"
              "Show In ...: choice of 3 = All [Locked, Unlocked, All]\n"
              "Show reminders: choice of 2 = Yes [No, Yes]\n"
              "Show names: choice of 2 = Yes [No, Yes]\n"
              "Numbers of Next Namedays: unsigned 0..3 = 0\n"
              "Realtime loading file: choice of 2 = No [No, Yes]\n"
              "Color, when reminder is set: unsigned 0..9 = 2\n"
              "Color without reminder: unsigned 0..9 = 1\n"
              "Code Page: choice of 2 = CZ/SK [RU/Int, CZ/SK]\n");
}

}  // namespace
