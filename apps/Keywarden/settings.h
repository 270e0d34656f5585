// Keywarden's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Each entry gives a kind, the name the code reads, its label, then its default and bounds: a
// choice gives its default's index before the choices, and a number gives minimum, maximum and
// default (the Padmode key runs 0 to 99, default 11). A choice reads as its index, so the values
// defined below follow the choices' order; plain "Yes" for Padmode (1) gives no soft keys, leaving
// 1, 3, 7 and 9 as they are. LEVEL and END enclose the Padmode entries.
#define KEYWARDEN_CONFIG(CFG)                                                                       \
  CFG(CHOICE, ENA_HELLO_MSG, "Enable hello message", 1, "No", "Yes")                                \
  CFG(CHOICE, ENA_LOCK, "Enable if keyboard locked", 1, "No", "Yes")                                \
  CFG(CHOICE, ENA_MEDIAC, "Enable MediaControl", 1, "No", "Yes")                                    \
  CFG(LEVEL, padmode_level, "Padmode")                                                              \
  CFG(CHOICE, ENA_PADMODE, "Enable  Padmode", 2, "No", "Yes", "With soft keys on 7,9",              \
      "With soft keys on 1,3")                                                                      \
  CFG(UINT, Padmode_KEY, "Padmode key", 0, 99, 11)                                                  \
  CFG(CHOICE, Padmode_KEY_LONG_PRESS, "Long press Padmode key", 1, "No", "Yes")                     \
  CFG(END, padmode_level)                                                                           \
  CFG(CHOICE, ENA_NATIVE, "MenuD replacement", 1, "No", "Yes")                                      \
  CFG(CHOICE, INET_BUT_MODE, "Internet button mode", 1, "As in FW", "Hide all tasks", "Blocked")    \
  CFG(CHOICE, RED_BUT_MODE, "Red button longpress mode", 1, "As in FW", "Hide all tasks")           \
  CFG(CHOICE, SIDE_STYLE, "Side buttons as joypad", 0, "No", "Yes,Up&Down", "Yes,Left&Right")

// Declares the table's names for the code; settings.cpp and the test each define the block from
// this same table.
DECLARE_CONFIG(keywarden_config, KEYWARDEN_CONFIG)

// Values of "Enable  Padmode".
#define PADMODE_OFF 0
#define PADMODE_SOFT_79 2
#define PADMODE_SOFT_13 3

// Values of "Internet button mode" and "Red button longpress mode".
#define BUTTON_AS_IN_FW 0
#define BUTTON_HIDE_ALL 1
#define BUTTON_BLOCKED 2

// Values of "Side buttons as joypad".
#define SIDE_UP_DOWN 1
#define SIDE_LEFT_RIGHT 2
