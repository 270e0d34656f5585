#include "dates.h"

int Month_days(int month, int year) {
  switch (month) {
    case 2:
      return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

// Days counted from Monday, 1 January of the year 1 (proleptic Gregorian); so any date, not only
// those from 2007 on, has its weekday.
int WeekdayOf(int year, int month, int day) {
  int y = year - 1;
  long days = 365L * y + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += Month_days(m, year);
  days += day - 1;
  return int(days % 7) + 1;
}
