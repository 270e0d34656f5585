// Spacewatch's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Both limits carry the same name in the file; the editor tells them apart by their place.
#define SPACEWATCH_CONFIG(CFG)                                                  \
  CFG(CHECK, DISK0, "Disk 0", 0, 2, 1)                                          \
  CFG(UINT, DISK0LIM, "Limit (%)", 0, 100, 3)                                   \
  CFG(CHECK, DISK4, "Disk 4", 0, 2, 0)                                          \
  CFG(UINT, DISK4LIM, "Limit (%)", 0, 100, 5)                                   \
  CFG(TEXT, MESSAGE, "Message", 0, 63, "Low disk space\n%d:\\")                 \
  CFG(UINT, T, "Interval", 1000, 1000000, 10000)

DECLARE_CONFIG(spacewatch_config, SPACEWATCH_CONFIG)
