// Configuration blocks.
#pragma once

#include "layout.h"

// A block is a run of records without gaps: each a 44-byte header, then its value, padded with
// zeros to a multiple of 4. The settings file (.bcfg) is the block's bytes unchanged.
struct CFG_HDR {
  uint32_t type;
  char name[32];  // 8-bit text, code page 1251, zero-terminated, rest zero
  uint32_t min;
  uint32_t max;
};
FW_LAYOUT(CFG_HDR, 44);
FW_OFFSET(CFG_HDR, name, 4);
FW_OFFSET(CFG_HDR, min, 36);
FW_OFFSET(CFG_HDR, max, 40);

// Record types and their values.
#define CFG_UINT 1      // unsigned 32-bit, min..max
#define CFG_TEXT 2      // max + 1 bytes of zero-terminated text; length min..max (min 0: may be empty)
#define CFG_INT 3       // signed 32-bit, min..max
#define CFG_STRING 4    // as CFG_TEXT: the suite keeps names, codes and patterns in this one
#define CFG_CHOICE 5    // 32-bit index, then max labels of CFG_LABEL_SIZE bytes; max = number of choices
#define CFG_POSITION 7  // unsigned 32-bit x, then y
#define CFG_COLOUR 8    // red, green, blue, alpha (0..100)
#define CFG_LEVEL 9     // no value; named (min 1, max 0) opens a level, unnamed (0, 0) closes one
#define CFG_CHECK 11    // 32-bit, 0 off, 1 on
#define CFG_TIME 12     // CFG_TIME_VALUE
#define CFG_RECT 14     // RECT, each coordinate min..max

#define CFG_LABEL_SIZE 32

struct CFG_TIME_VALUE {
  uint8_t hour;
  uint8_t min;
  uint8_t zero[6];
};
FW_LAYOUT(CFG_TIME_VALUE, 8);
FW_OFFSET(CFG_TIME_VALUE, min, 1);

// Bytes of a record's value (padding included) after its header; -1 for an unknown type.
constexpr int64_t cfg_value_size(uint32_t type, uint32_t max) {
  switch (type) {
    case CFG_UINT:
    case CFG_INT:
    case CFG_CHECK:
    case CFG_COLOUR:
      return 4;
    case CFG_TEXT:
    case CFG_STRING:
      return (int64_t(max) + 1 + 3) / 4 * 4;
    case CFG_CHOICE:
      return 4 + int64_t(max) * CFG_LABEL_SIZE;
    case CFG_POSITION:
    case CFG_TIME:
    case CFG_RECT:
      return 8;
    case CFG_LEVEL:
      return 0;
    default:
      return -1;
  }
}
