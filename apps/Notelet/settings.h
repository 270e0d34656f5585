// Notelet's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Each row gives a kind, its field name or names, the label, then values that depend on the kind.
// TEXT has a minimum and maximum length and a default. CHOICE has a default index, then its
// options, so cfgweek defaults to "yes". POSITION has two fields and a default x and y. UINT has a
// minimum, a maximum and a default. LEVEL and END bracket a group, and a group's entries are
// addressed with its label as a prefix, as in "Week/Left Position".
#define NOTELET_CONFIG(CFG)                                                                   \
  CFG(TEXT, root_dir, "Root Tir", 3, 127, "0:\\Elf tool\\Notelet")                             \
  CFG(LEVEL, week_level, "Week")                                                               \
  CFG(CHOICE, cfgweek, "\"Week\"\nShow", 1, "no", "yes")                                       \
  CFG(CHOICE, cfgcheck, "Show The File", 2, "0-23.tmo", "0.tmo", "0-23.tmo and 0.tmo")         \
  CFG(POSITION, cfgx, cfgy, "Left Position", 10, 30)                                           \
  CFG(POSITION, cfgx2, cfgy2, "Right Position", 122, 45)                                       \
  CFG(UINT, cfgcolor, "Color", 0, 24, 7)                                                       \
  CFG(UINT, cfgoutlcolor, "Outline Color", 0, 24, 1)                                           \
  CFG(UINT, cfgfont, "Font", 0, 15, 8)                                                         \
  CFG(END, week_level)                                                                         \
  CFG(LEVEL, date_level, "Date")                                                               \
  CFG(CHOICE, cfgdat, "\"Date\"\nShow", 1, "no", "yes")                                        \
  CFG(POSITION, cfgxd, cfgyd, "Left Position", 10, 120)                                        \
  CFG(POSITION, cfgxd2, cfgyd2, "Right Position", 122, 135)                                    \
  CFG(UINT, cfgdcolor, "Color", 0, 24, 2)                                                      \
  CFG(UINT, cfgdoutlcolor, "Outline Color", 0, 24, 1)                                          \
  CFG(UINT, cfgdfont, "Font", 0, 15, 8)                                                        \
  CFG(END, date_level)                                                                         \
  CFG(UINT, cfgtime1, "Showed Between(0-23)", 0, 23, 6)                                        \
  CFG(UINT, cfgtime2, "and(0-23)", 0, 23, 2)                                                   \
  CFG(UINT, cfgupdate_time, "Update Time(sec)", 0, 300, 300)

// Declares notelet_config from the list above. settings.cpp and the test each define it from the
// same list, so both share one layout.
DECLARE_CONFIG(notelet_config, NOTELET_CONFIG)

#define CHOICE_YES 1
