// Notelet on the idle screen: which notes show at which hour and day, the fallbacks, the limits
// of a note, and its folder.
#include <firmware/constants.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../settings.h"
#include "block.h"
#include "phone_fixture.h"
#include "screen/screen.h"
#include "tasks/tasks.h"

// The test defines the block here so that its compiled-in defaults can be written out, byte for
// byte, as a settings file.
DEFINE_CONFIG(notelet_config, NOTELET_CONFIG);

namespace {

using Rows = std::vector<std::string>;
// The settings file sits on drive 4, while the notes live under the default root_dir on drive 0.
const char kSettingsFile[] = "4:\\ZBin\\etc\\Notelet.bcfg";
const char kRoot[] = "0:\\Elf tool\\Notelet";

class NoteletTest : public phonetest::PhoneTest {
 protected:
  // Both etc folders must exist before a settings file is put there.
  NoteletTest() {
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
  }
  void settings(const std::vector<std::pair<std::string, std::string>>& values) {
    // Writes the default block as the file, then edits only the named entries in place. Entries
    // that are not named keep the defaults from the settings list.
    put_file(kSettingsFile, std::string(reinterpret_cast<const char*>(&notelet_config), sizeof notelet_config));
    for (const auto& [name, value] : values) {
      std::string error;
      // A name is a label path. Inside a level it carries the level's label and a slash, including
      // any quote or newline in the label.
      ASSERT_TRUE(bcfg::set_in_file(host_path(kSettingsFile), name, value, error)) << error;
    }
  }
  // A note: its length word (the text's unless given), then the UTF-16 text.
  void note(const std::string& name, const std::u16string& text, int length = -1) {
    // The length word counts UTF-16 units and is cut to 16 bits. Passing a length lets a note
    // claim more or fewer units than the file holds, for example 1000 for "short".
    uint16_t n = uint16_t(length < 0 ? int(text.size()) : length);
    // The word's two bytes are written in the host's byte order, directly before the text.
    std::string bytes(reinterpret_cast<const char*>(&n), 2);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    // A name is relative to the root. A folder 1-7 is a weekday and the file is the hour, so
    // "3\\9.tmo" means weekday 3 at hour 9. Folder 0 holds date notes such as "6-15.tmo" or
    // "6-15,12.tmo".
    put_file(std::string(kRoot) + "\\" + name, bytes);
  }
  void start(const std::string& clock) {
    sim::PhoneOptions options;
    options.clock = clock;
    boot(options);
    ASSERT_TRUE(PhoneTest::start("Notelet"));
  }
  void post() {
    // Any message to the MMI process makes Notelet draw, and run_until_idle lets that drawing
    // finish.
    phone().tasks().post(MMI_CEPID, 0x7FFF, 0, nullptr, nullptr);
    phone().run_until_idle();
  }
  // The notes drawn: the weekday box's text and the date box's, "" for none.
  std::pair<std::string, std::string> notes() {
    std::string week, date;
    // Drawn texts are sorted by order. The first text that does not start with "date:" is taken as
    // the weekday note, and every later text is taken as the date note, so the date notes in these
    // tests carry that prefix.
    for (const auto& text : phone().screen().visible_texts()) {
      if (text.size() == 5 && text[2] == ':') continue;  // the idle clock
      (week.empty() && date.empty() && !seen_date(text) ? week : date) = text;
    }
    return {week, date};
  }
  // rfind starting at 0 only matches at the start, which makes this a prefix test.
  bool seen_date(const std::string& text) { return text.rfind("date:", 0) == 0; }
};

TEST_F(NoteletTest, TheHourWindow) {
  struct Case {
    const char* clock;
    const char* from;
    const char* to;
    bool shown;
  };
  // The window wraps past midnight when "from" is later than "to". With 22 to 2, the note shows at
  // 23:10 and 01:59 but not at 03:00 or 21:59. With 9 to 9, it shows only during hour 9.
  const Case cases[] = {
      {"2009-06-17 23:10:00", "22", "2", true},  {"2009-06-18 01:59:00", "22", "2", true},
      {"2009-06-18 03:00:00", "22", "2", false}, {"2009-06-17 21:59:00", "22", "2", false},
      {"2009-06-17 09:30:00", "9", "9", true},   {"2009-06-17 10:00:00", "9", "9", false},
      {"2009-06-17 12:00:00", "6", "2", true},   {"2009-06-17 05:59:00", "6", "2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock + std::string(" ") + c.from + "-" + c.to);
    // Each case boots a fresh phone, so a case never sees the previous case's state.
    phone_.reset();
    settings({{"Showed Between(0-23)", c.from}, {"and(0-23)", c.to}});
    // Every weekday folder gets the note, so only the hour decides what is shown.
    for (int day = 1; day <= 7; ++day) note(std::to_string(day) + "\\0.tmo", u"week");
    start(c.clock);
    post();
    EXPECT_EQ(notes().first, c.shown ? "week" : "");
  }
}

TEST_F(NoteletTest, WeekdayAndDateNotesWithTheirFallbacks) {
  struct Case {
    const char* what;
    const char* clock;
    std::vector<std::pair<std::string, std::u16string>> files;
    std::string week, date;
  };
  // Lookup order: the hour's note comes before the day's 0.tmo, and only today's weekday folder is
  // read. 2009-06-17 is a Wednesday and reads folder 3; 2009-06-21 is a Sunday and reads folder 7.
  // Date notes try "month-day,hour" first, then "month-day".
  const Case cases[] = {
      {"the hour's note first", "2009-06-17 09:30:00", {{"3\\9.tmo", u"nine"}, {"3\\0.tmo", u"any hour"}}, "nine", ""},
      {"else the day's", "2009-06-17 09:30:00", {{"3\\0.tmo", u"any hour"}}, "any hour", ""},
      {"another weekday's is not read", "2009-06-17 09:30:00", {{"4\\9.tmo", u"thursday"}}, "", ""},
      {"hour 0", "2009-06-21 00:30:00", {{"7\\0.tmo", u"sunday"}}, "sunday", ""},
      {"the date note by hour", "2009-06-15 12:10:00",
       {{"1\\12.tmo", u"noon"}, {"0\\6-15,12.tmo", u"date: at noon"}, {"0\\6-15.tmo", u"date: all day"}}, "noon",
       "date: at noon"},
      {"else the date's", "2009-06-15 13:10:00", {{"0\\6-15,12.tmo", u"date: at noon"}, {"0\\6-15.tmo", u"date: all day"}},
       "", "date: all day"},
      {"no date note", "2009-06-16 13:10:00", {{"2\\0.tmo", u"tuesday"}, {"0\\6-15.tmo", u"date: yesterday"}},
       "tuesday", ""},
      {"Cyrillic", "2009-06-16 13:10:00", {{"2\\0.tmo", u"Встреча"}}, "Встреча", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    phone_.reset();
    // Notes from an earlier case would otherwise still be found on the host drive.
    std::filesystem::remove_all(host_path(kRoot));
    settings({});
    for (const auto& [name, text] : c.files) note(name, text);
    start(c.clock);
    post();
    EXPECT_EQ(notes(), std::make_pair(c.week, c.date));
  }
}

TEST_F(NoteletTest, NotesAreKeptToTheirFileAndBuffer) {
  struct Case {
    const char* what;
    std::u16string text;
    int length;
    std::string shown;
  };
  // A note is cut to 127 characters, and also to whatever its file or its length word allows,
  // whichever is shorter.
  const Case cases[] = {
      {"long note", std::u16string(200, u'x'), -1, std::string(127, 'x')},
      {"length beyond the file", u"short", 1000, "short"},
      {"length below the text", u"shortened", 5, "short"},
      {"empty", u"", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    phone_.reset();
    // A box that holds the whole note.
    settings({{"Week/Left Position", "0,20"}, {"Week/Right Position", "131,175"}});
    note("1\\0.tmo", c.text, c.length);
    start("2009-06-15 12:00:00");
    post();
    EXPECT_EQ(notes().first, c.shown);
  }
  // A file too short for its length word.
  phone_.reset();
  // This one-byte file cannot hold a two-byte length word.
  put_file(std::string(kRoot) + "\\1\\0.tmo", "x");
  start("2009-06-15 12:00:00");
  post();
  EXPECT_EQ(notes().first, "");
}

TEST_F(NoteletTest, AWeekdayNoteThatDisappearsIsCleared) {
  settings({});
  note("1\\0.tmo", u"monday");
  start("2009-06-15 12:00:00");
  post();
  EXPECT_EQ(notes().first, "monday");
  // The next message already draws nothing, without waiting for the update timer.
  std::remove(host_path(std::string(kRoot) + "\\1\\0.tmo").c_str());
  post();
  EXPECT_EQ(notes().first, "");
}

TEST_F(NoteletTest, TheTimerReadsTheNotesAgain) {
  settings({{"Update Time(sec)", "10"}});
  note("1\\12.tmo", u"noon");
  note("1\\13.tmo", u"one");
  start("2009-06-15 12:59:58");
  sim::Timers& timers = phone().timers();
  // The first update is due Update Time seconds after start; these tests count 262 ticks per
  // second, so 10 s is 2620 ticks.
  EXPECT_EQ(*timers.next_program_due() - timers.now(), 10u * 262);
  post();
  EXPECT_EQ(notes().first, "noon");
  // Ten seconds takes the clock from 12:59:58 past 13:00, so the timer reads 13.tmo.
  controls().wait(10 * 262);  // read again at 13:00 (drawn at the next message)
  post();
  EXPECT_EQ(notes().first, "one");

  phone_.reset();
  settings({{"Update Time(sec)", "0"}});
  start("2009-06-15 12:00:00");
  // With an Update Time of 0, the timer is still due after 262 ticks, one second.
  EXPECT_EQ(*phone().timers().next_program_due() - phone().timers().now(), 262u);
}

TEST_F(NoteletTest, MakesItsFolderLevelByLevel) {
  settings({});
  start("2009-06-15 12:00:00");
  EXPECT_TRUE(std::filesystem::is_directory(host_path(kRoot)));
}

TEST_F(NoteletTest, WeekSwitchOffHidesBoth) {
  // The label holds a quote and a newline, as declared in the settings list.
  settings({{"Week/\"Week\"\nShow", "no"}});
  note("1\\0.tmo", u"monday");
  note("0\\6-15.tmo", u"date: today");
  start("2009-06-15 12:00:00");
  post();
  // Switching the weekday note off also hides the date note that exists for the same day.
  EXPECT_EQ(notes(), std::make_pair(std::string(), std::string()));
}

TEST_F(NoteletTest, WritesItsWholeSettingsBlockWhenThereIsNone) {
  // No settings file is put here, so starting the app writes one from the defaults.
  boot();
  ASSERT_TRUE(PhoneTest::start("Notelet"));
  std::string bytes = read_file("4:\\ZBin\\etc\\Notelet.bcfg");
  std::string error;
  auto records = bcfg::parse(bytes, error);
  ASSERT_TRUE(records) << error;
  EXPECT_EQ(bcfg::list(bytes, *records),
              "Root Tir: text 3..127 = \"0:\\Elf tool\\Notelet\"\n"
              "Week: level {\n"
              "  \"Week\"\n"
              "Show: choice of 2 = yes [no, yes]\n"
              "  Show The File: choice of 3 = 0-23.tmo and 0.tmo [0-23.tmo, 0.tmo, 0-23.tmo and 0.tmo]\n"
              "  Left Position: position = 10,30\n"
              "  Right Position: position = 122,45\n"
              "  Color: unsigned 0..24 = 7\n"
              "  Outline Color: unsigned 0..24 = 1\n"
              "  Font: unsigned 0..15 = 8\n"
              "}\n"
              "Date: level {\n"
              "  \"Date\"\n"
              "Show: choice of 2 = yes [no, yes]\n"
              "  Left Position: position = 10,120\n"
              "  Right Position: position = 122,135\n"
              "  Color: unsigned 0..24 = 2\n"
              "  Outline Color: unsigned 0..24 = 1\n"
              "  Font: unsigned 0..15 = 8\n"
              "}\n"
              "Showed Between(0-23): unsigned 0..23 = 6\n"
              "and(0-23): unsigned 0..23 = 2\n"
              "Update Time(sec): unsigned 0..300 = 300\n");
}

}  // namespace
