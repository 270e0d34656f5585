// Loadbar's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

#define LOADBAR_CONFIG(CFG)                                                      \
  CFG(RECT, position, "XYXY Position", 0, 239, 65, 108, 131, 153)                \
  CFG(CHOICE, cfgShowIn, "Show In", 2, "Lock", "Unlock", "Both")                 \
  CFG(CHOICE, cfgStTxt, "Show copyright text at startup", 0, "No", "Yes")        \
  CFG(UINT, cfgUpTime, "Update Time (1/10 sec)", 0, 50, 10)                      \
  CFG(COLOUR, cfgLoad104, "Color (104 MHz)", 0xFF, 0x00, 0x00, 0x64)             \
  CFG(COLOUR, cfgLoad52, "Color (52 MHz)", 0xFF, 0x00, 0x00, 0x64)

DECLARE_CONFIG(loadbar_config, LOADBAR_CONFIG)

// Values of "Show In".
#define SHOW_LOCK 0
#define SHOW_UNLOCK 1
#define SHOW_BOTH 2
// Values of "Show copyright text at startup".
#define BANNER_YES 1
