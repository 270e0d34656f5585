/*
 * Steps a start date forward one day at a time, using the Gregorian leap-year rule for February.
 */
#include "dates.h"

static int DaysInMonth(int month, int year) {
  if (month == 2) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

void DayList(int day, int month, int year, int n, char* days, char* months) {
  days[0] = char(day);
  months[0] = char(month);
  // Fills indices 0 to n + 1: n = 3 writes five entries.
  for (int k = 1; k <= n + 1; ++k) {
    if (day >= DaysInMonth(month, year)) {
      day = 1;
      month = month == 12 ? 1 : month + 1;
    } else {
      ++day;
    }
    days[k] = char(day);
    months[k] = char(month);
  }
}
