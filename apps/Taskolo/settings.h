// Taskolo's settings, in the order of its settings file.
#pragma once

#include "frame/config.h"

// Each bookmark adds a name of up to 31 characters and a file of up to 127, both empty by default.
// n becomes part of the field names (BM1NAME, BM1FILE) and of the labels.
#define TASKOLO_BOOKMARK(CFG, n)                                      \
  CFG(STRING, BM##n##NAME, "Bookmark " #n " name", 0, 31, "")        \
  CFG(TEXT, BM##n##FILE, "Bookmark " #n " file", 0, 127, "")

// For CHOICE entries the number after the label is the index of the default choice. So the
// activation style defaults to "Short press" (STYLE_SHORT_PRESS), the long-press extra to "Hide
// all tasks" (LONG_HIDE_ALL), and the lock, daemon and hello options to "Yes". The choices' order
// must match the STYLE_ and LONG_ values below.
#define TASKOLO_CONFIG(CFG)                                                                          \
  CFG(TEXT, csmlist_fname, "CSM list file", 3, 127, "0:\\ZBin\\etc\\CSMlist.txt")                    \
  CFG(CHOICE, ENA_HELLO_MSG, "Enable hello message", 1, "No", "Yes")                                 \
  CFG(CHOICE, ACTIVE_KEY_STYLE, "Activation style", 0, "Short press", "Long press", "* + #", "Enter Button") \
  CFG(UINT, ACTIVE_KEY, "Activation key", 0, 99, 99)                                                 \
  CFG(CHOICE, ENA_LONG_PRESS, "Extra: on longpress", 2, "As in FW", "Do nothing", "Hide all tasks",  \
      "Launch Taskolo")                                                                              \
  CFG(CHOICE, ENA_LOCK, "Enable if keyboard locked", 1, "No", "Yes")                                 \
  CFG(CHOICE, SHOW_DAEMONS, "Show NewStyleDaemons", 1, "No", "Yes")                                  \
  TASKOLO_BOOKMARK(CFG, 1)                                                                           \
  TASKOLO_BOOKMARK(CFG, 2)                                                                           \
  TASKOLO_BOOKMARK(CFG, 3)                                                                           \
  TASKOLO_BOOKMARK(CFG, 4)                                                                           \
  TASKOLO_BOOKMARK(CFG, 5)                                                                           \
  TASKOLO_BOOKMARK(CFG, 6)                                                                           \
  TASKOLO_BOOKMARK(CFG, 7)                                                                           \
  TASKOLO_BOOKMARK(CFG, 8)                                                                           \
  TASKOLO_BOOKMARK(CFG, 9)

// Makes the fields above, such as ENA_LOCK, ACTIVE_KEY and BM1FILE, usable by every module that
// includes this header.
DECLARE_CONFIG(taskolo_config, TASKOLO_CONFIG)

// Values of "Activation style".
#define STYLE_SHORT_PRESS 0
#define STYLE_LONG_PRESS 1
#define STYLE_STAR_HASH 2
#define STYLE_ENTER_BUTTON 3

// Values of "Extra: on longpress".
#define LONG_AS_IN_FW 0
#define LONG_DO_NOTHING 1
#define LONG_HIDE_ALL 2
#define LONG_LAUNCH 3
