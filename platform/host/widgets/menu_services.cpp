// The menu's services; conventions in menu.h.
#include "phone.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "widgets/menu.h"

using sim::Phone;

extern "C" {

// Faults before opening when desc is null. The three unnamed arguments are ignored, and the result
// is whatever sim::open_menu returns.
int svc_CreateMenu(int, int, const MENU_DESC* desc, const HEADER_DESC* hdr, int start_item, int n_items,
                   void* user_pointer, int*) {
  Phone& phone = Phone::current();
  if (!desc) phone.fault("CreateMenu without a description");
  return sim::open_menu(phone, desc, hdr, start_item, n_items, user_pointer);
}

// Each menu service resolves gui through menu_of, passing its own service name, before acting on
// the menu.
void* svc_AllocMenuItem(void* gui) {
  Phone& phone = Phone::current();
  return sim::alloc_menu_item(phone, sim::menu_of(phone, gui, "AllocMenuItem"));
}

WSHDR* svc_AllocMenuWS(void* gui, int len) {
  Phone& phone = Phone::current();
  return sim::alloc_menu_ws(phone, sim::menu_of(phone, gui, "AllocMenuWS"), len);
}

void svc_SetMenuItemText(void* gui, void* item, WSHDR* text, int index) {
  Phone& phone = Phone::current();
  sim::set_menu_item_text(phone, sim::menu_of(phone, gui, "SetMenuItemText"), item, text, index);
}

void svc_SetMenuItemIconArray(void* gui, void* item, const int* icons) {
  Phone& phone = Phone::current();
  sim::set_menu_item_icons(phone, sim::menu_of(phone, gui, "SetMenuItemIconArray"), item, icons);
}

// Unlike the other setters, this one is not given the phone, and its item is an index rather than
// an item pointer.
void svc_SetMenuItemIcon(void* gui, int item, int icon_index) {
  sim::set_menu_item_icon(sim::menu_of(Phone::current(), gui, "SetMenuItemIcon"), item, icon_index);
}

// Gives the cursor of the menu resolved from gui.
int svc_GetCurMenuItem(void* gui) { return sim::menu_cursor(sim::menu_of(Phone::current(), gui, "GetCurMenuItem")); }

void svc_SetCursorToMenuItem(void* gui, int n) {
  Phone& phone = Phone::current();
  sim::set_menu_cursor(phone, sim::menu_of(phone, gui, "SetCursorToMenuItem"), n);
}

void svc_Menu_SetItemCountDyn(void* gui, int n) {
  Phone& phone = Phone::current();
  // Sets a new item count on a menu that is already open.
  sim::set_menu_count(phone, sim::menu_of(phone, gui, "Menu_SetItemCountDyn"), n);
}

void* svc_MenuGetUserPointer(void* gui) {
  return sim::menu_user_pointer(sim::menu_of(Phone::current(), gui, "MenuGetUserPointer"));
}

// This only pends a redraw with the task module; nothing is drawn during the call itself.
void svc_RefreshGUI(void) { Phone::current().tasks().pend_redraw(); }

}  // extern "C"
