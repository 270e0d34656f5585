// A block with a record of every type, for the tests of how settings files are read.
#pragma once

#include "frame/config.h"

// Each CFG line gives a record's type, the variable config_probe.cpp prints and its label; LEVEL
// and END, both naming inner, enclose the TEXT and STRING records, so those two sit one level
// down, and POSITION names two variables, px and py.
#define PROBE_CONFIG(CFG)                                             \
  CFG(UINT, u, "Unsigned", 5, 50, 10)                                 \
  CFG(INT, i, "Signed", -20, 20, -3)                                  \
  CFG(CHECK, c, "Check", 0, 1, 1)                                     \
  CFG(LEVEL, inner, "Level")                                          \
  CFG(TEXT, t, "Text", 0, 7, "abc")                                   \
  CFG(STRING, s, "String", 0, 4, "ab")                                \
  CFG(END, inner)                                                     \
  CFG(CHOICE, ch, "Choice", 1, "one", "two", "three")                 \
  CFG(POSITION, px, py, "Position", 3, 4)                             \
  CFG(COLOUR, col, "Colour", 1, 2, 3, 100)                            \
  CFG(TIME, tm, "Time", 8, 30)                                        \
  CFG(RECT, r, "Rect", 0, 239, 1, 2, 3, 4)

// Makes the list's names (u through r) usable in config_probe.cpp, which prints each one.
DECLARE_CONFIG(probe_config, PROBE_CONFIG)
