// Regista's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

#define REGISTA_CONFIG(CFG)                                                \
  CFG(TEXT, StartFile, "StartFile", 0, 63, "0:\\Zbin\\Vyx\\vyx.elf")      \
  CFG(TEXT, small_icon_name, "Default small icon name", 0, 63, "_SMALL") \
  CFG(TEXT, big_icon_name, "Default big icon name", 0, 63, "_BIG")

DECLARE_CONFIG(regista_config, REGISTA_CONFIG)
