// Notelet's calendar against the standard library's, for every day of 1900 to 2100.
#include <gtest/gtest.h>

#include <chrono>

#include "../dates.h"

namespace {

using namespace std::chrono;

TEST(NoteletDates, WeekdaysAndMonthLengths) {
  for (sys_days day = sys_days(year(1900) / January / 1); day <= sys_days(year(2100) / December / 31);
       day += days(1)) {
    year_month_day ymd(day);
    int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
    ASSERT_EQ(WeekdayOf(y, m, d), int(weekday(day).iso_encoding())) << y << "-" << m << "-" << d;
    if (d == 1) {
      ASSERT_EQ(Month_days(m, y), int(unsigned(year_month_day_last(ymd.year() / ymd.month() / last).day())));
    }
  }
  EXPECT_EQ(WeekdayOf(2010, 1, 1), 5);   // a Friday
  EXPECT_EQ(WeekdayOf(2008, 2, 29), 5);  // a Friday too
  EXPECT_EQ(WeekdayOf(2007, 4, 1), 7);   // the Sunday the old count started from
  EXPECT_EQ(WeekdayOf(1999, 12, 31), 5); // before it
}

}  // namespace
