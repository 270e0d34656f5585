// Orbix's date arithmetic against the standard library's calendar.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <random>

#include "../dates.h"

namespace {

using namespace std::chrono;

// Walks every day from 1792-01-01 through 2047-12-31 and checks that getNextDay moves a date
// forward n days exactly as std::chrono does, across month ends, year ends and leap days.
TEST(OrbixDates, NextDayMatchesTheCalendarFor1792To2047) {
  for (sys_days day = sys_days(year(1792) / January / 1); day <= sys_days(year(2047) / December / 31); day += days(1)) {
    year_month_day from(day);
    // 0 must leave the date unchanged; 127 is the top of the "Max Day Before" range.
    for (int n : {0, 1, 2, 7, 31, 59, 127}) {
      int d = int(unsigned(from.day())), m = int(unsigned(from.month())), y = int(from.year());
      // getNextDay works in place through the three pointers, so the checks read them back.
      getNextDay(&d, &m, &y, n);
      year_month_day want(day + days(n));
      ASSERT_EQ(d, int(unsigned(want.day()))) << int(from.year()) << "-" << m << " +" << n;
      ASSERT_EQ(m, int(unsigned(want.month())));
      ASSERT_EQ(y, int(want.year()));
    }
  }
}

// With a month outside 1..12, getNextDay leaves day and month as they were instead of counting on.
TEST(OrbixDates, AMonthOutsideTheYearLeavesTheDate) {
  int d = 5, m = 13, y = 2009;
  getNextDay(&d, &m, &y, 3);
  EXPECT_EQ(d, 5);
  EXPECT_EQ(m, 13);
}

// EarlierMoment takes two moments as year, month, day, hour and minute, and must return 1 only
// when the first is strictly earlier; equal moments give 0.
TEST(OrbixDates, EarlierMomentAgreesWithTimeOrder) {
  // A fixed seed makes every run draw the same 200000 pairs.
  std::mt19937 random(18);
  // Minute offsets from 1792-01-01 over 256 years of 366 days each, so the moments run into 2048.
  std::uniform_int_distribution<int> minute_of(0, 256 * 366 * 24 * 60);
  auto moment = [](int minutes) {
    sys_days base = sys_days(year(1792) / January / 1);
    sys_time<std::chrono::minutes> t = base + std::chrono::minutes(minutes);
    year_month_day ymd(floor<days>(t));
    hh_mm_ss hms(t - floor<days>(t));
    return std::array<int, 5>{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                              int(hms.hours().count()), int(hms.minutes().count())};
  };
  for (int i = 0; i < 200000; ++i) {
    // Near pairs as well as far ones, equal moments too.
    int a = minute_of(random);
    // One pair in three is equal, one lies within 1500 minutes either side, so many pairs share a
    // date or an hour, and the rest are independent.
    int b = i % 3 == 0 ? a : i % 3 == 1 ? a + int(random() % 3000) - 1500 : minute_of(random);
    // Offsets before the start are clamped to the first moment.
    if (b < 0) b = 0;
    auto x = moment(a), y = moment(b);
    ASSERT_EQ(EarlierMoment(x[0], x[1], x[2], x[3], x[4], y[0], y[1], y[2], y[3], y[4]), a < b ? 1 : 0) << a << " " << b;
  }
}

}  // namespace
