// Trickle's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Each row gives a type, the variable, its label, then limits and a default. UINT rows give
// minimum, maximum and default: 5 roubles 15 kopecks makes 2 MiB cost 10.30. TEXT gives a length
// range and a default, and CHOICE gives the default option (2, "All") before its options. Labels
// are the names values are set by. Colours are palette indexes.
#define TRICKLE_CONFIG(CFG)                                                            \
  CFG(CHOICE, show, "To show", 2, "General", "Last session", "All")                   \
  CFG(UINT, cena_rubl, "Price of 1 MB traffic, roubles", 0, 999, 5)                    \
  CFG(UINT, cena_kop, "Copecks", 0, 99, 15)                                            \
  CFG(TEXT, cena_edin, "Monetary unit", 0, 4, "hrn")                                   \
  CFG(UINT, font_size, "Font size", 0, 10, 7)                                          \
  CFG(UINT, color_all, "Font color (General)", 0, 23, 0)                               \
  CFG(UINT, coordX_all, "X General", 0, 120, 0)                                        \
  CFG(UINT, coordY_all, "Y General", 0, 150, 135)                                      \
  CFG(UINT, color_old, "Font color (Last session)", 0, 23, 7)                          \
  CFG(UINT, coordX_old, "X Last session", 0, 120, 0)                                   \
  CFG(UINT, coordY_old, "Y Last session", 0, 150, 105)

// Declares trickle_config and the row variables that main.cpp reads directly.
DECLARE_CONFIG(trickle_config, TRICKLE_CONFIG)

// Values of "To show".
#define SHOW_GENERAL 0
#define SHOW_LAST_SESSION 1
#define SHOW_ALL 2
