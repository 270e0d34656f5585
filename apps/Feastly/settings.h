// Feastly's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// One row per setting: its kind, the variable the code reads, its label and its values. The CHOICE
// labels are listed in index order, matching SHOW_LOCKED, SHOW_UNLOCKED, SHOW_ALL and
// CODE_PAGE_CZ_SK below. X-pos, Y-pos, Width and Height give the drawn text's rectangle, and the
// two colour settings are palette indexes.
#define FEASTLY_CONFIG(CFG)                                                        \
  CFG(UINT, cfgXosa, "X-pos", 0, 131, 5)                                           \
  CFG(UINT, cfgYosa, "Y-pos", 0, 175, 75)                                          \
  CFG(UINT, cfgWdth, "Width", 0, 132, 125)                                         \
  CFG(UINT, cfgHght, "Height", 0, 176, 98)                                         \
  CFG(CHOICE, cfgShowIn, "Show In ...", 2, "Locked", "Unlocked", "All")            \
  CFG(CHOICE, shwRmnd, "Show reminders", 1, "No", "Yes")                           \
  CFG(CHOICE, shwName, "Show names", 1, "No", "Yes")                               \
  CFG(UINT, maxPredict, "Numbers of Next Namedays", 0, 3, 0)                       \
  CFG(CHOICE, rlLoad, "Realtime loading file", 0, "No", "Yes")                     \
  CFG(UINT, cfgRmnd, "Color, when reminder is set", 0, 9, 2)                       \
  CFG(UINT, cfgName, "Color without reminder", 0, 9, 1)                            \
  CFG(CHOICE, cfgLngCodePage, "Code Page", 1, "RU/Int", "CZ/SK")

// Declares the variables defined in settings.cpp for every file that includes this header.
DECLARE_CONFIG(feastly_config, FEASTLY_CONFIG)

// Values of "Show In ...".
#define SHOW_LOCKED 0
#define SHOW_UNLOCKED 1
#define SHOW_ALL 2
// "Code Page": 0 RU/Int (code page 866), 1 CZ/SK (code page 1250).
#define CODE_PAGE_CZ_SK 1
