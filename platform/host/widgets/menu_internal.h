// What the menu's parts share: its record and its drawing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <firmware/records.h>

namespace sim {

class Heap;
class Phone;

struct MenuRow {
  std::u16string text;
  std::vector<int> icons;
};

// The menu's host-side state, kept apart from its record on the phone's heap.
struct MenuState {
  std::vector<void*> made;         // items and strings the item handler made for this drawing
  std::map<int, MenuRow> rows;     // by index, as the item handler described them
  std::map<int, int> icon_choice;  // SetMenuItemIcon: the picture of an item's list to show
};

// What AllocMenuItem gives.
struct MenuItemRecord {
  WSHDR* text;
  const int* icons;
  int32_t index;
  uint32_t magic;
};

struct Menu {
  GUI gui;  // first: what the tasks and the hooks see
  RECT canvas;
  int32_t id;
  const HEADER_DESC* header;
  void* user_pointer;
  int32_t count;
  int32_t cursor;
  int32_t top;         // the first row shown
  int32_t told_focus;  // the hook was told 10 and not yet 9
  MenuState* state;

  const MENU_DESC& desc() const { return *static_cast<const MENU_DESC*>(gui.definition); }
};

// The soft key shown at a position; nullptr for none.
const SOFTKEY_DESC* menu_soft_key(const Menu& m, int position);
// Frees the items and strings made for a drawing.
void free_made(Heap& heap, Menu& m);
void draw_menu(Phone& phone, Menu& m);

}  // namespace sim
