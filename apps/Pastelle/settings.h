// Pastelle's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Each row's quoted label is the name the settings file and the tests' edits use for that value;
// cfgalign's choices count from 0, as ALIGN_LEFT 0 and ALIGN_RIGHT 2 show.
#define PASTELLE_CONFIG(CFG)                                                \
  CFG(TEXT, root_dir, "Dir of \"paste.tmo\"", 3, 127, "0:\\Misc")           \
  CFG(POSITION, cfgx, cfgy, "Upper-Left Position", 10, 114)                 \
  CFG(POSITION, cfgx2, cfgy2, "Lower-Right Position", 122, 146)             \
  CFG(UINT, cfgfont, "Font", 0, 15, 3)                                      \
  CFG(UINT, cfgcolor, "Color", 0, 24, 0)                                    \
  CFG(UINT, cfgbordercolor, "Border Color", 0, 24, 9)                       \
  CFG(CHOICE, cfgalign, "Text align", 1, "left", "middle", "right")         \
  CFG(UINT, REFRESH, "Refresh time, 1/10 sec", 0, 600, 20)

// settings.cpp defines pastelle_config; the tests define their own copy to take the default
// block's bytes.
DECLARE_CONFIG(pastelle_config, PASTELLE_CONFIG)

// Values of "Text align".
#define ALIGN_LEFT 0
#define ALIGN_RIGHT 2
