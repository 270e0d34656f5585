// Sonetta's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

#define SONETTA_CONFIG(CFG)                                                          \
  CFG(TEXT, PATH, "Skins path", 0, 63, "0:\\ZBin\\Sonetta\\Skins\\Default\\")        \
  CFG(CHOICE, csmnames, "To deduce in CSM name of track?", 1, "No", "Yes")

DECLARE_CONFIG(sonetta_config, SONETTA_CONFIG)
