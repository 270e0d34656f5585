// Feastly against outside facts: every byte of both code pages as Python's codecs (with the
// listed exceptions) say it shows, and a name-day calendar nobody here wrote, day by day.
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "feastly_fixture.h"
#include "shown.inc"
#include "text/codepage.h"

namespace {

class FeastlyOutside : public FeastlyFixture {};

TEST_F(FeastlyOutside, EveryByteOfBothCodePages) {
  struct Page {
    const char* name;
    const char* file;
    const char16_t* shown;
  };
  const Page pages[] = {{"RU/Int", kRussianFile, kShown866}, {"CZ/SK", kNamesFile, kShown1250}};
  settings({{"Realtime loading file", "Yes"}});
  start("2009-06-15 10:00:00");
  for (const Page& page : pages) {
    set("Code Page", page.name);
    for (int chunk = 0x80; chunk < 0x100; chunk += 16) {
      std::string bytes;
      std::u16string want;
      for (int b = chunk; b < chunk + 16; ++b) {
        bytes += char(b);
        want += page.shown[b - 0x80];
      }
      SCOPED_TRACE(std::string(page.name) + " from " + std::to_string(chunk));
      put_file(page.file, "15.6:" + bytes + "\r\n");
      post();
      ASSERT_EQ(drawn(), std::vector<std::string>{sim::utf8_from_utf16(want + u" ")});
    }
  }
}

TEST_F(FeastlyOutside, HungarianNameDaysDayByDay) {
  std::ifstream cfg(HUNGARIAN_DIR "/jmena.cfg", std::ios::binary);
  put_file(kNamesFile, std::string(std::istreambuf_iterator<char>(cfg), std::istreambuf_iterator<char>()));
  std::ifstream expected(HUNGARIAN_DIR "/expected.txt");
  std::vector<std::pair<std::string, std::string>> days;  // "D.M", names as shown
  for (std::string line; std::getline(expected, line);) {
    size_t tab = line.find('\t');
    days.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  ASSERT_GE(days.size(), 365u);
  settings({});
  start("2008-01-01 12:00:00");  // a leap year: 29 February too
  size_t seen = 0;
  for (int n = 0; n < 366; ++n) {
    std::time_t t = phone().timers().wall_seconds();
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::string date = std::to_string(tm.tm_mday) + "." + std::to_string(tm.tm_mon + 1);
    std::string names;
    for (const auto& [d, text] : days)
      if (d == date) names += (names.empty() ? "" : "   *") + text;
    post();
    ASSERT_EQ(drawn(), names.empty() ? std::vector<std::string>{} : std::vector<std::string>{names + " "}) << date;
    seen += !names.empty();
    // The next day at noon, as a person sets the clock: a year of minutes would take long.
    std::time_t next = t + 24 * 60 * 60;
    std::tm day{};
    gmtime_r(&next, &day);
    char clock[32];
    std::strftime(clock, sizeof clock, "%Y-%m-%d %H:%M:%S", &day);
    ASSERT_EQ(controls().set("clock", {clock}), "");
  }
  EXPECT_GE(seen, 365u);
}

}  // namespace
