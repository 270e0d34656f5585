// Notelet's calendar: plain numbers, no services.
#pragma once

// Days in the month (1-12) of the year, by the Gregorian leap rule.
int Month_days(int month, int year);
// The weekday of a date, 1 Monday to 7 Sunday.
int WeekdayOf(int year, int month, int day);
