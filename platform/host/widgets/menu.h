// The firmware's menu: a header, a list of items the program describes on demand, and the
// soft-key bar. This is the one description of its conventions; the records and numbers are in
// records/menus.h.
//
// Opening: CreateMenu(style, 0, desc, header, first item, count, user pointer, 0) makes a
// full-screen menu GUI in the CSM whose handler runs (else the top CSM, as CreateGUI) and returns
// its id, 0 when memory is short. desc (MENU_DESC) and header (HEADER_DESC) are read, not copied:
// they stay valid while the menu lives; the GUI record's `definition` word points at desc. The
// header's last word is not read. The cursor starts on the first item (0 when it is past the
// count).
//
// Items: at every drawing the menu calls desc->itemhandler(menu, index) for each item in view,
// and only for indexes below the count. The handler makes the item's text:
//   AllocMenuItem(menu)               an item record
//   AllocMenuWS(menu, capacity)       a wide string for it
//   SetMenuItemIconArray(menu, item, icons)   pictures for the item (a list of picture numbers)
//   SetMenuItemText(menu, item, text, index)  the text of item `index`
//   SetMenuItemIcon(menu, index, n)   shows picture n of the item's list (0 by default)
// Items and strings are the menu's: it frees them after the drawing; a program never frees them.
//
// Keys: every key message (press 403, release 404, long press 405) goes to desc->onkey with a
// GUI_MSG whose gbsmsg is the key message and whose `keys` (at +2) is, for a soft key (left 1,
// right 4, centre 26), the code of the table entry shown there (desc->softkeys[position] into
// desc->softkeystab), else the key code; the handler may rewrite `keys` for the handlers after
// it. The result:
//   MENU_KEY_DEFAULT (0)        the menu's own handling of the key follows;
//   negative (MENU_KEY_HANDLED) nothing more, the menu is drawn again;
//   positive (MENU_KEY_CLOSE)   the menu closes, and its CSM gets message 152 with its id.
// The menu's own handling acts on the key of the message, on press and long press:
//   up 59, down 60          move the cursor, from the first item to the last and back (wrap);
//   right soft 4, red 12    close the menu (as a positive result does);
//   any other key           nothing.
// Soft-key labels: an 8-bit text, a language-pack number, or LGP_CONFIRM_PICTURE (the confirm
// picture); see widgets/chrome.h.
//
// Global hook: desc->ghook(menu, cmd) with MENU_HOOK_FOCUS (10) when the menu gets the focus,
// MENU_HOOK_UNFOCUS (9) when it loses it (also just before it closes), MENU_HOOK_DRAWN (7) after
// each drawing (a program may draw over the menu then).
//
// The rest: GetCurMenuItem(menu) gives the cursor; SetCursorToMenuItem(menu, n) sets it;
// Menu_SetItemCountDyn(menu, n) sets the count and leaves the cursor where it is (a program moves
// it itself); MenuGetUserPointer(menu) gives the user pointer; RefreshGUI() redraws. A GUI that
// is not a menu faults in all of these. Closing a menu gives the focus back to the GUI beneath.
#pragma once

#include <firmware/records.h>

namespace sim {

class Phone;

// Opens a menu (see above); 0 when memory is short.
int open_menu(Phone& phone, const MENU_DESC* desc, const HEADER_DESC* header, int first, int count,
              void* user_pointer);

// The menu whose GUI record this is, for the services; faults, naming `service`, when it is none.
struct Menu;
Menu& menu_of(Phone& phone, void* gui, const char* service);

void* alloc_menu_item(Phone& phone, Menu& menu);
WSHDR* alloc_menu_ws(Phone& phone, Menu& menu, int capacity);
void set_menu_item_text(Phone& phone, Menu& menu, void* item, WSHDR* text, int index);
void set_menu_item_icons(Phone& phone, Menu& menu, void* item, const int* icons);
void set_menu_item_icon(Menu& menu, int index, int icon);
int menu_cursor(const Menu& menu);
void set_menu_cursor(Phone& phone, Menu& menu, int index);
void set_menu_count(Phone& phone, Menu& menu, int count);
void* menu_user_pointer(const Menu& menu);

}  // namespace sim
