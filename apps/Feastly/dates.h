// Feastly's day list: plain numbers, no services.
#pragma once

// days[0], months[0] = (day, month); then the n + 1 following days. After 31 December comes
// 1 January; the year only decides February's length.
void DayList(int day, int month, int year, int n, char* days, char* months);
