// Feastly's day list against the standard library's calendar, for every day of 1900 to 2100.
#include <gtest/gtest.h>

#include <chrono>

#include "../dates.h"

namespace {

using namespace std::chrono;

TEST(FeastlyDates, DayListsFollowTheCalendar) {
  for (sys_days day = sys_days(year(1900) / January / 1); day <= sys_days(year(2100) / December / 31);
       day += days(1)) {
    year_month_day from(day);
    char ds[8], ms[8];
    DayList(int(unsigned(from.day())), int(unsigned(from.month())), int(from.year()), 3, ds, ms);
    for (int k = 0; k <= 4; ++k) {
      year_month_day want(day + days(k));
      ASSERT_EQ(ds[k], int(unsigned(want.day()))) << int(from.year()) << "-" << unsigned(from.month()) << " +" << k;
      ASSERT_EQ(ms[k], int(unsigned(want.month())));
    }
  }
  char ds[8], ms[8];
  DayList(28, 2, 2100, 0, ds, ms);
  EXPECT_EQ(ds[1] * 100 + ms[1], 103);  // 1 March: 2100 is no leap year
  DayList(28, 2, 2000, 0, ds, ms);
  EXPECT_EQ(ds[1] * 100 + ms[1], 2902);
}

}  // namespace
