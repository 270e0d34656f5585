// The firmware's input dialog: a header, a list of edit-control items and the soft-key bar.
// This is the one description of its conventions; the records and numbers are in records.h.
//
// Building one (the services, in the order programs call them):
// - AllocEQueue(malloc, mfree): an empty queue on the phone's heap, accounted to the program;
//   null when memory is short.
// - PrepareEditControl(ec) clears a record; ConstructEditControl(ec, type, flags, ws, maxlen)
//   fills it: type ECT_CAPTION (1), ECT_TEXT (3) or ECT_READ_ONLY (4) (another type faults as
//   not provided); flags are kept as given; maxlen is what the item holds, 0 to 0xFFFF.
// - AddEditControlToEditQend(eq, ec, malloc) copies the record and ws's text (cut at maxlen)
//   into the queue, so that ws may be reused at once; returns the item's number (1 for the
//   first), 0 when memory is short.
// - CreateInputTextDialog(desc, header, eq, do_mfree, user_pointer) opens the dialog in the CSM
//   whose handler runs (as CreateGUI) and returns its GUI id; 0 when memory is short or the
//   queue is empty. The dialog takes the queue's items; with do_mfree 1 it frees the queue as
//   well (with the items, when the dialog could not be made), with 0 the emptied queue stays
//   the program's to mfree. desc and header are read, not copied: they stay valid while the
//   dialog lives. The GUI record's `definition` word points at desc, and the hooks are read
//   through it each time.
// Items are numbered from 1 in the order they were added.
//
// Using one, with the GUI record the hooks receive:
// - ExtractEditControl(gui, n, ec) copies item n's record into ec, whose pWS is then the dialog's
//   own text of the item: a program may write it (wsprintf) and hand it back with
//   StoreEditControl, but must not free it. StoreEditControl(gui, n, ec) takes the text from
//   ec->pWS into item n, cut at the item's maxlen (type, flags and maxlen stay), and redraws.
//   Both return 1, or 0 when n names no item (ec is then left as it was).
// - EDIT_GetCursorPos(gui): 1-based cursor position in the focused item (1: before the first
//   character); 0 when no item has the focus.
// - EDIT_GetUserPointer(gui): the user pointer given to CreateInputTextDialog.
// - SetSoftKey(gui, sk, position): shows sk's label at SOFTKEY_LEFT, _RIGHT or _CENTRE in place of
//   the table's entry; the key hook then receives sk's key1 for that soft key.
// A GUI that is not an input dialog faults in all of these.
//
// Focus: the first item of type ECT_TEXT or ECT_READ_ONLY has it when the dialog opens, with the
// cursor after its text. Captions never have it.
//
// Keys. Every key message that reaches the dialog (press 403, release 404, long press 405) goes
// first to desc->onkey, with a GUI_MSG whose gbsmsg is the key message (in the layout of the
// program's family, family.h) and whose `keys` is, for
// a soft key (left 1, right 4, centre 26) that has an entry in the soft-key table or was set by
// SetSoftKey, that entry's key1, and the key code otherwise. The hook's result:
//   DIALOG_KEY_DEFAULT (0)        the dialog's own handling of the key follows;
//   negative (DIALOG_KEY_HANDLED) nothing more, the dialog is drawn again;
//   positive (DIALOG_KEY_CLOSE)   the dialog closes, and its CSM gets message 152 with its id.
// The dialog's own handling acts on the key code of the message, on press and long press (so
// that a held key repeats):
//   red key 12               closes the dialog (press only);
//   up 59, down 60           focus to the previous or next item that takes it; where there is
//                            none, the items scroll to show the next item out of view there;
//   left 13, right 14        move the cursor in an editable item;
//   right soft key 4         in an editable item, erases the character before the cursor; with
//                            nothing to erase, closes the dialog (the phone's "back");
//   digits, '*', '#'         typed into an editable item at the cursor (press only), as long as
//                            the item holds fewer than maxlen characters;
//   any other key            nothing.
// The dialog is drawn again after a key its hook handled and after its own handling.
//
// Global hook: desc->global_hook(gui, cmd) with DIALOG_HOOK_FOCUS (10) when the dialog gets the
// focus, DIALOG_HOOK_UNFOCUS (9) when it loses it, DIALOG_HOOK_UPDATE (7) just before every
// drawing. desc's flag, locret and the words 100 and 101 are kept and not used.
//
// Drawing: the whole screen. The header's rectangle in the title colour with its title; the
// items in desc->rc with desc->font, one under the other, each wrapped to the width (a CR or LF
// starts a new line), scrolled so that the focused item (an editable item's cursor line) is in
// view; an editable item in a frame, drawn strong with the cursor while focused; a focused
// read-only item on a highlight; the soft-key bar at the bottom with the labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <firmware/records.h>

#include "edit_item.h"

namespace sim {

class Phone;
class Screen;

struct InputDialog {
  GUI gui;  // first: what the tasks and the hooks see
  RECT canvas;
  int32_t id;  // the GUI id
  const HEADER_DESC* header;
  void* user_pointer;
  EditItem* first;  // items, in order
  int32_t count;
  int32_t focus;   // index of the focused item, -1 when none takes the focus
  int32_t cursor;  // characters before the cursor in the focused item
  int32_t scroll;  // pixels of the items above the top of their area
  SOFTKEY_DESC soft[3];  // set by SetSoftKey where soft_set
  uint8_t soft_set[3];

  const INPUTDIA_DESC& desc() const { return *static_cast<const INPUTDIA_DESC*>(gui.definition); }
  EditItem* item(int index) const;  // 0-based; nullptr when out of range
  EditItem* focused() const { return item(focus); }
  // The soft key shown at a position: SetSoftKey's, else the table's entry, else none.
  const SOFTKEY_DESC* soft_key(int position) const;
};

// Opens a dialog over the items of `queue` (see above); 0 when memory is short or there are none.
int open_input_dialog(Phone& phone, const INPUTDIA_DESC* desc, const HEADER_DESC* header, struct EditQueue& queue,
                      void* user_pointer);
// The dialog whose GUI record this is; faults, naming `service`, when it is none.
InputDialog& input_dialog(Phone& phone, void* gui, const char* service);

// Types text at the cursor of the focused editable item of the top GUI, as the keypad would,
// cut at the item's maxlen. false when the top GUI is not an input dialog or its focused item is
// not editable.
bool type_text(Phone& phone, std::u16string_view text);

// The items of the top GUI when it is an input dialog, one line each, "N TYPE TEXT" (N from 1,
// the text in UTF-8 with line breaks as they are); nothing when the top GUI is none.
std::vector<std::string> dialog_items(Phone& phone);

// Moves the view so that the focused item (an editable item's cursor line) is inside the area.
void scroll_to_focus(InputDialog& dialog, const Screen& screen);
// Scrolls up (step -1) or down (1) just far enough to show the next item out of view there.
void scroll_to_next(InputDialog& dialog, const Screen& screen, int step);
void draw_input_dialog(InputDialog& dialog, Screen& screen);

}  // namespace sim
