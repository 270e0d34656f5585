// Voltico's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// The fourth picture (a full battery) carries the third's name in the file.
#define VOLTICO_CONFIG(CFG)                                              \
  CFG(UINT, cfgX, "X Position", 0, 131, 115)                             \
  CFG(UINT, cfgY, "Y Position", 0, 175, 51)                              \
  CFG(UINT, cfgIconDis, "Discharge Icon", 0, 1999, 1900)                 \
  CFG(UINT, cfgIconInt, "Intermediate Icon", 0, 1999, 1901)              \
  CFG(UINT, cfgIconChr, "Charging Icon", 0, 1999, 1902)                  \
  CFG(UINT, cfgIconChrd, "Charging Icon", 0, 1999, 1903)                 \
  CFG(INT, cfgDisSnd, "Discharge Sound", 0, 255, 50)                     \
  CFG(INT, cfgIntSnd, "Intermediate Sound", 0, 255, 0)                   \
  CFG(INT, cfgChrSnd, "Charge Sound", 0, 255, 48)                        \
  CFG(INT, cfgChdSnd, "Charged Sound", 0, 255, 0)                        \
  CFG(UINT, cfgVibraFreq, "Vibra Frequency", 0, 255, 100)                \
  CFG(UINT, cfgVibraDur, "Vibra Duration", 0, 5000, 500)                 \
  CFG(CHOICE, cfgVibraIfOff, "Vibra If Vibra Off", 1, "No", "Yes")

// Each row gives type, name, label in the file, lowest and highest value and default; the choice
// row gives its default, then its options. main.cpp reads them by name, as cfgX and the rest.
// Vibra Duration accepts up to 5000, though the vibration call is passed at most 255.
DECLARE_CONFIG(voltico_config, VOLTICO_CONFIG)
