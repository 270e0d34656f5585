// Address-book and organizer entries as UnpackABentry gives them: an entry record holding an
// array of items, each a field tag and its data. GetTypeOfAB_UNPRES_ITEM tells what a tag's data
// is (the AB_KIND_* below). FreeUnpackABentry releases the items and their data.
#pragma once

#include "records.h"

// Kinds of item data.
#define AB_KIND_NUMBER 1    // PKT_NUM
#define AB_KIND_BYTES 3     // a byte string
#define AB_KIND_TEXT 5      // a wide string (WSHDR)
#define AB_KIND_DATETIME 6  // AB_DATETIME

// One item (12 bytes).
struct AB_UNPRES_ITEM {
  uint8_t unk0;
  uint8_t no_data;   // 1: the item is to be ignored
  uint8_t unk2;
  uint8_t item_type; // the field tag
  uint32_t unk4;
  void* data;        // may be null
};
FW_LAYOUT(AB_UNPRES_ITEM, 12);
FW_OFFSET(AB_UNPRES_ITEM, no_data, 1);
FW_OFFSET(AB_UNPRES_ITEM, item_type, 3);
FW_OFFSET(AB_UNPRES_ITEM, data, 8);

// The unpacked entry (28 bytes), cleared by the caller before unpacking.
struct AB_UNPRES {
  uint8_t unk0[6];
  int16_t number_of_records;
  uint32_t unk8;
  AB_UNPRES_ITEM* record_list;
  uint32_t unk16[3];
};
FW_LAYOUT(AB_UNPRES, 28);
FW_OFFSET(AB_UNPRES, number_of_records, 6);
FW_OFFSET(AB_UNPRES, record_list, 12);

// A packed phone number: two digits a byte, low nibble first; nibbles 0-9 are digits, 10 '*',
// 11 '#', 12 '+', 13 '?', 15 ends the number.
struct PKT_NUM {
  uint8_t unk0;
  uint8_t format;     // PKT_NUM_INTERNATIONAL puts a '+' in front of the digits
  uint8_t data_size;  // bytes of digits at `data`
  uint8_t unk3[2];
  uint8_t data[];
};
FW_LAYOUT(PKT_NUM, 5);
FW_OFFSET(PKT_NUM, format, 1);
FW_OFFSET(PKT_NUM, data_size, 2);
FW_OFFSET(PKT_NUM, data, 5);
#define PKT_NUM_INTERNATIONAL 0x91
#define PKT_NUM_UNKNOWN 0x81

// An organizer date and time. The year is 16 bits, of which programs read the low byte and add
// AB_YEAR_BASE: right for the years 1792 to 2047.
struct AB_DATETIME {
  uint16_t year;
  uint16_t unk2;
  uint8_t month;
  uint8_t day;
  uint8_t unk6[2];
  uint8_t hour;
  uint8_t min;
  uint8_t unk10[2];
};
FW_LAYOUT(AB_DATETIME, 12);
FW_OFFSET(AB_DATETIME, month, 4);
FW_OFFSET(AB_DATETIME, day, 5);
FW_OFFSET(AB_DATETIME, hour, 8);
FW_OFFSET(AB_DATETIME, min, 9);
#define AB_YEAR_BASE 1792
