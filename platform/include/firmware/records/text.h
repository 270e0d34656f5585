// Wide strings.
#pragma once

#include "layout.h"

// A static header keeps the markers 0x55AACCCC / 0x3333AA55 in the two words after the body.
struct WSHDR {
  uint16_t* wsbody;
  uint32_t ws_malloc;
  uint32_t ws_mfree;
  int32_t isbodyallocated;
  uint16_t maxlen;
  uint16_t unk1;
};
FW_LAYOUT(WSHDR, 20);
FW_OFFSET(WSHDR, ws_malloc, 4);
FW_OFFSET(WSHDR, isbodyallocated, 12);
FW_OFFSET(WSHDR, maxlen, 16);

#define WSHDR_MARK1 0x55AACCCCu
#define WSHDR_MARK2 0x3333AA55u
