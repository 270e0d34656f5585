// The radio cells as the firmware keeps them (RamNet): seven records in a row, the serving cell
// first, then neighbours 1 to 6.
#pragma once

#include "layout.h"

struct NET_CELL {
  uint16_t ch;       // channel number: below 128 GSM 900, 128-254 E-GSM 900, from 255 DCS 1800
  uint16_t cell1;    // two values that tell the cell, shown in brackets
  uint16_t cell2;
  uint8_t power;     // received level, a positive number: smaller is stronger; 0 = no cell
  uint8_t c1;
  uint8_t c2;
  uint8_t unk9;
  uint16_t unk10;    // a value the firmware does not name
};
FW_LAYOUT(NET_CELL, 12);
FW_OFFSET(NET_CELL, cell1, 2);
FW_OFFSET(NET_CELL, cell2, 4);
FW_OFFSET(NET_CELL, power, 6);
FW_OFFSET(NET_CELL, c1, 7);
FW_OFFSET(NET_CELL, c2, 8);
FW_OFFSET(NET_CELL, unk10, 10);

#define NET_CELLS 7  // the serving cell and six neighbours
