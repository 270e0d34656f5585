// The kinds of GUI the firmware makes itself (the idle screen, input dialogs, menus, boxes, the
// phone's screens), told apart by their method tables. GetDataOfItemByID answers by kind: each
// kind says what its items are; a GUI of no kind here (a program's own) has none.
//
// A kind registers itself where it is defined, with a GuiKindEntry at namespace scope.
#pragma once

#include <string>
#include <vector>

#include <firmware/records.h>

#include "cleanup.h"

namespace sim {

class Phone;

struct GuiKind {
  const char* name;
  const GUI_METHODS* methods;
  // What GetDataOfItemByID gives for an item; nullptr for none (a null function: no items).
  void* (*item)(GUI* gui, int item);
  // For a kind with edit controls (input dialogs, the dialler): control n (from 1), nullptr for
  // none; and the 1-based cursor position in the focused control, 0 when none has the focus.
  struct EditItem* (*control)(GUI* gui, int n) = nullptr;
  int (*cursor)(GUI* gui) = nullptr;
  // The record's definition word points at the program's description (a menu's, an input
  // dialog's: its handlers, its texts), which the GUI reads at every drawing and key: such a GUI
  // goes when the image that holds the description is released.
  bool described_by_program = false;
};

class GuiKindEntry {
 public:
  explicit GuiKindEntry(const GuiKind& kind);
};

// The kind of a GUI record; nullptr for a program's own GUI.
const GuiKind* gui_kind_of(const GUI* gui);
// The kind of a GUI record a program hands a service that needs edit controls; faults, naming
// the service, when it is none of the phone's GUIs with edit controls.
const GuiKind& edit_control_kind(Phone& phone, void* gui, const char* service);

// The GUIs of kinds described_by_program whose description lies in a released image (or in a heap
// block of its): discarded (no hook of the program runs), one line "gui N" each. A program that
// leaves such a GUI in another CSM's stack (one opened from a key hook) would otherwise have it
// run its released code.
class DescribedGuis : public ImageResources {
 public:
  explicit DescribedGuis(Phone& phone) : phone_(phone) {}
  std::vector<std::string> release_owned(const Image& image) override;

 private:
  Phone& phone_;
};

}  // namespace sim
