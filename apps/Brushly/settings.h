// Brushly's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Longest save folder the TEXT setting takes; MakePath copies it into a 256-byte path before
// adding the file name.
#define SAVE_PATH_MAX 63

// The defaults start on the 32-bit display mode at 1x; csm_create reads the two choices into
// pic_mod and zoom_mod, and MakePath reads the folder.
#define BRUSHLY_CONFIG(CFG)                                                                        \
  CFG(CHOICE, DEF_PICT_MOD, "Default bitmap quality", 2, "8\xE1\xE8\xF2", "16\xE1\xE8\xF2",           \
      "24\xE1\xE8\xF2+\xE0\xEB\xFC\xF4\xE0")                                                        \
  CFG(CHOICE, DEF_ZOOM_MOD, "Default zoom mod", 0, "1x", "2x")                                     \
  CFG(TEXT, SAVE_PATH, "Save bmp to", 0, SAVE_PATH_MAX, "4:\\ZBin\\Brushly\\save")

DECLARE_CONFIG(brushly_config, BRUSHLY_CONFIG)
