// Firmware menus: the description CreateMenu takes, and what its key handler and hooks get.
#pragma once

#include "dialogs.h"
#include "layout.h"
#include "tasks.h"

// Description of a menu (40 bytes), read through the pointer given to CreateMenu while the menu
// lives.
struct MENU_DESC {
  int32_t flag;                              // 8
  int (*onkey)(void* gui, GUI_MSG* msg);     // key handler: see MENU_KEY_* below
  void (*ghook)(void* gui, int cmd);         // global hook: MENU_HOOK_*
  const int* softkeys;                       // table entries shown left, right, centre (0, 1, 2)
  const SOFTKEYSTAB* softkeystab;
  int32_t flags2;                            // 0x10 (0x11 in some menus)
  void (*itemhandler)(void* gui, int item);  // makes the text of a visible item
  const void* items;                         // static items: not used by the suite, null
  const void* procs;                         // item procedures: not used by the suite, null
  int32_t n_items;                           // 0: the count comes from CreateMenu
};
FW_LAYOUT(MENU_DESC, 40);
FW_OFFSET(MENU_DESC, onkey, 4);
FW_OFFSET(MENU_DESC, ghook, 8);
FW_OFFSET(MENU_DESC, softkeys, 12);
FW_OFFSET(MENU_DESC, softkeystab, 16);
FW_OFFSET(MENU_DESC, flags2, 20);
FW_OFFSET(MENU_DESC, itemhandler, 24);
FW_OFFSET(MENU_DESC, items, 28);
FW_OFFSET(MENU_DESC, procs, 32);
FW_OFFSET(MENU_DESC, n_items, 36);

// The key handler's result.
#define MENU_KEY_DEFAULT 0     // the menu's own handling of the key
#define MENU_KEY_HANDLED (-1)  // nothing more; the menu is drawn again
#define MENU_KEY_CLOSE 1       // the menu closes (any positive value)

// Commands of the global hook.
#define MENU_HOOK_DRAWN 7     // just drawn
#define MENU_HOOK_UNFOCUS 9   // lost the focus, or is closing
#define MENU_HOOK_FOCUS 10    // got the focus
