// Glowa's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// The period record's upper bound. main.cpp also clamps a period read from a hand-edited file to
// it, so 6001 becomes 6000.
#define BLINK_DELAY_MAX 6000

// A CHOICE entry gives its default index, then its options; a UINT entry gives its minimum,
// maximum and default.
#define GLOWA_CONFIG(CFG)                                                        \
  CFG(CHOICE, c_started, "UpdateIllumination on start", 1, "off", "on")          \
  CFG(UINT, blink_delay, "Illu update freq (1/100 sec)", 0, BLINK_DELAY_MAX, 100)           \
  CFG(CHOICE, c_pr0, "display Illumination", 1, "off", "on")                     \
  CFG(CHOICE, c_pr1, "keyboard Illumination", 0, "off", "on")                    \
  CFG(CHOICE, c_pr2, "dinamyc Illumination (x65)", 0, "off", "on")               \
  CFG(CHOICE, c_pr4, "Flash (NewSgold)", 1, "off", "on")

DECLARE_CONFIG(glowa_config, GLOWA_CONFIG)
