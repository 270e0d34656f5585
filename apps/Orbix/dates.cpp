/*
 * Orders two moments by their fields and steps dates forward day by day using Gregorian month
 * lengths.
 */
#include "dates.h"

int EarlierMoment(int y, int mo, int d, int h, int mi, int y2, int mo2, int d2, int h2, int mi2) {
  if (y != y2) return y < y2;
  // month*31+day orders dates within a year because no day exceeds 31. For example, 1/31 gives 62
  // and 2/1 gives 63.
  if (mo * 31 + d != mo2 * 31 + d2) return mo * 31 + d < mo2 * 31 + d2;
  return h * 60 + mi < h2 * 60 + mi2;
}

static int MonthDays(int month, int year) {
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

void getNextDay(int* day, int* month, int* year, int n) {
  if (*month < 1 || *month > 12) return;
  for (int i = 0; i < n; ++i) {
    if (*day >= MonthDays(*month, *year)) {
      *day = 1;
      if (++*month > 12) {
        *month = 1;
        ++*year;
      }
    } else {
      ++*day;
    }
  }
}
