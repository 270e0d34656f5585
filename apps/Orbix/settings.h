// Orbix's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Each CFG entry is one setting, in file order: its kind, the field the code reads, the label
// shown in the editor, then values for that kind. UINT and CHECK give a range and a default, and
// CHECK's "0, 2, 0" lists as off. CHOICE gives the default index, then its options. POSITION names
// two fields and their default. COLOUR gives red, green, blue and a last byte of 100, listed as
// 64. LEVEL opens a group and END with the same name closes it, so display_conf holds apps_conf,
// text_conf and color_conf.
#define ORBIX_CONFIG(CFG)                                                          \
  CFG(CHECK, ENA_START_DMN, "Show Orbix", 0, 2, 0)                                  \
  CFG(UINT, MAX_APP_SHOWED, "APPs on MS", 0, 5, 3)                                  \
  CFG(CHECK, ENA_SHOW_RMT_APP, "Show Future App", 0, 2, 0)                          \
  CFG(CHECK, ENA_SHOW_CUR_APP, "Show Current App", 0, 2, 0)                         \
  CFG(UINT, RCNFQ_PERIOD, "Reload Period min", 0, 99, 10)                           \
  CFG(LEVEL, display_conf, "Display conf")                                          \
  CFG(POSITION, TXT_X, TXT_Y, "Text position", 0, 124)                              \
  CFG(CHOICE, CFG_SHOW_IN, "Show In", 1, "Lock", "Unlock", "Both")                  \
  CFG(CHECK, ENA_SCROLL_TEXT, "Scrolling", 0, 2, 0)                                 \
  CFG(LEVEL, apps_conf, "Apps conf")                                                \
  CFG(CHOICE, DRW_LINES, "Drawing lines", 1, "To DOWN", "To UP")                    \
  CFG(CHOICE, ENA_BOTTOM_ALLIGN, "Apps sorting", 0, "Earliers UP", "Earliers DOWN") \
  CFG(UINT, MAX_DAY_BEFORE, "Max Day Before", 0, 127, 0)                            \
  CFG(CHECK, ENA_SHOW_APP_TYPE, "Show App type", 0, 2, 0)                           \
  CFG(END, apps_conf)                                                               \
  CFG(LEVEL, text_conf, "Text conf")                                                \
  CFG(UINT, TXT_FONT, "Font", 0, 10, 7)                                             \
  CFG(CHOICE, ALIGN_TEXT, "Text align", 0, "Left", "Centered", "Right")             \
  CFG(UINT, TXT_DATE_SPC, "Space btwn Date & APP", 0, 24, 2)                        \
  CFG(UINT, TXT_ATTR, "App Attr", 0, 128, 32)                                       \
  CFG(UINT, TXT_DATE_ATTR, "Date attr", 0, 128, 36)                                 \
  CFG(END, text_conf)                                                               \
  CFG(LEVEL, color_conf, "Color conf")                                              \
  CFG(COLOUR, TXT_COLOR_CURRENT, "Current Color", 0x00, 0xFF, 0xFF, 100)            \
  CFG(COLOUR, TXT_COLOR_TODAY, "Today Color", 0xFF, 0xFF, 0x00, 100)                \
  CFG(COLOUR, TXT_COLOR_TOMMOROW, "Tommorow Color", 0x00, 0xFF, 0x00, 100)          \
  CFG(COLOUR, TXT_COLOR_FUTURE, "Remote Color", 0x00, 0xFF, 0x00, 100)              \
  CFG(COLOUR, TXT_COLOR_LINE, "Line Color", 0xFF, 0xFF, 0x00, 100)                  \
  CFG(END, color_conf)                                                              \
  CFG(END, display_conf)

// Declares the block orbix_config built from the list above. Its bytes, copied whole, are what the
// settings file holds, and each setting is a field with a value member, as in
// MAX_APP_SHOWED.value.
DECLARE_CONFIG(orbix_config, ORBIX_CONFIG)

// "Show In".
#define SHOW_IN_LOCK 0
#define SHOW_IN_UNLOCK 1
// "Drawing lines".
#define LINES_TO_DOWN 0
#define LINES_TO_UP 1
// "Apps sorting".
#define EARLIERS_DOWN 1
// "Text align".
#define ALIGN_CENTERED 1
#define ALIGN_RIGHT 2
