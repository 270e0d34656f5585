// Saverun's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

#define SAVERUN_CONFIG(CFG)                                                               \
  CFG(CHOICE, run, "display", 1, "elf", "midlet")                                         \
  CFG(TEXT, midlet, "midlet", 0, 63, "0:\\ZBin\\screensavers\\screensaver.jar")           \
  CFG(TEXT, elf, "elf", 0, 63, "0:\\ZBin\\screensavers\\screensaver.elf")

DECLARE_CONFIG(saverun_config, SAVERUN_CONFIG)

// Values of "display".
#define DISPLAY_ELF 0
#define DISPLAY_MIDLET 1
