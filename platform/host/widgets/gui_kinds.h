// The kinds of GUI the firmware makes itself (the idle screen, input dialogs, menus, boxes, the
// phone's screens), told apart by their method tables. GetDataOfItemByID answers by kind: each
// kind says what its items are; a GUI of no kind here (a program's own) has none.
//
// A kind registers itself where it is defined, with a GuiKindEntry at namespace scope.
#pragma once

#include <firmware/records.h>

namespace sim {

struct GuiKind {
  const char* name;
  const GUI_METHODS* methods;
  // What GetDataOfItemByID gives for an item; nullptr for none (a null function: no items).
  void* (*item)(GUI* gui, int item);
};

class GuiKindEntry {
 public:
  explicit GuiKindEntry(const GuiKind& kind);
};

// The kind of a GUI record; nullptr for a program's own GUI.
const GuiKind* gui_kind_of(const GUI* gui);

}  // namespace sim
