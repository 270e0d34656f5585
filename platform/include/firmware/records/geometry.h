// Rectangles.
#pragma once

#include "layout.h"

// Rectangle: left, top, right, bottom.
struct RECT {
  int16_t x;
  int16_t y;
  int16_t x2;
  int16_t y2;
};
FW_LAYOUT(RECT, 8);
FW_OFFSET(RECT, x2, 4);
