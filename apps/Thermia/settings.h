// Thermia's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Each entry gives the type, the field, the settings-file label, then two bounds and the default;
// the tests' place 100,30 and pictures 1368 and 14 match the defaults.
#define THERMIA_CONFIG(CFG)                                            \
  CFG(UINT, cfgX, "X Position", 0, 132, 100)                           \
  CFG(UINT, cfgY, "Y Position", 0, 175, 30)                            \
  CFG(UINT, cfgIcon1, "first icon", 0, 1500, 1368)                     \
  CFG(UINT, cfgIconn, "number of icons", 0, 20, 14)                    \
  CFG(UINT, cfgtmin, "min temperature*10", 0, 500, 192)                \
  CFG(UINT, cfgtmax, "max temperature*10", 0, 500, 384)                \
  CFG(UINT, cfgdistance, "distance*10", 0, 1500, 16)

// Declares the block so every file that includes this header can read the fields.
DECLARE_CONFIG(thermia_config, THERMIA_CONFIG)
