// Orbix's date arithmetic: plain numbers, no services.
#pragma once

// 1 when the moment (y, mo, d, h, mi) lies strictly before (y2, mo2, d2, h2, mi2), else 0.
int EarlierMoment(int y, int mo, int d, int h, int mi, int y2, int mo2, int d2, int h2, int mi2);
// Moves a date n days forward in place, into the next year after December; a month outside
// 1-12 leaves it unchanged.
void getNextDay(int* day, int* month, int* year, int n);
