// Date and time.
#pragma once

#include "layout.h"

// The firmware's date and time records, eight bytes each; FW_LAYOUT and FW_OFFSET pin their sizes
// and field offsets.
struct TDate {
  uint32_t year;
  uint8_t month;
  uint8_t day;
  uint8_t unk6[2];
};
FW_LAYOUT(TDate, 8);
FW_OFFSET(TDate, month, 4);
FW_OFFSET(TDate, day, 5);

struct TTime {
  uint8_t hour;
  uint8_t min;
  uint8_t sec;
  uint8_t unk3;
  uint32_t millisec;
};
FW_LAYOUT(TTime, 8);
FW_OFFSET(TTime, min, 1);
FW_OFFSET(TTime, sec, 2);
