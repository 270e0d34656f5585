// The input dialog's life and keys: opening over a queue, the GUI methods, the hooks.
#include "input_dialog.h"

#include <type_traits>

#include <firmware/constants.h>

#include "edit_queue.h"
#include "phone.h"
#include "screen/screen.h"
#include "tasks/tasks.h"
#include "text/codepage.h"
#include "text/wide.h"
#include "widgets/gui_kinds.h"
#include "widgets/key_handler.h"

namespace sim {

// The GUI record is the dialog's first member, so the one converts to the other.
static_assert(std::is_standard_layout_v<InputDialog>);

namespace {

// Digit, star and hash keys have the codes of those ASCII characters.
bool is_typed_key(int key) { return (key >= '0' && key <= '9') || key == '*' || key == '#'; }

InputDialog& of(GUI* gui) { return *reinterpret_cast<InputDialog*>(gui); }

void call_global_hook(InputDialog& d, int cmd) {
  if (auto hook = d.desc().global_hook) Phone::current().call(hook, &d.gui, cmd);
}

// Items are freed before the dialog block that links them.
void free_dialog(Heap& heap, InputDialog& d) {
  free_edit_items(heap, d.first);
  heap.release(&d);
}

// Soft keys by the key that presses them; -1 for other keys.
int soft_position(int key) {
  switch (key) {
    case LEFT_SOFT: return SOFTKEY_LEFT;
    case RIGHT_SOFT: return SOFTKEY_RIGHT;
    case ENTER_BUTTON: return SOFTKEY_CENTRE;
    default: return -1;
  }
}

// Focus goes to the first focusable item with the cursor after its text; with none, focus is -1
// and cursor 0.
void focus_first(InputDialog& d) {
  d.focus = -1;
  for (int i = 0; i < d.count && d.focus < 0; ++i)
    if (d.item(i)->focusable()) d.focus = i;
  d.cursor = d.focus < 0 ? 0 : ws_length(&d.focused()->ws);
}

// The next item in `step`'s direction that takes the focus; false when there is none.
bool move_focus(InputDialog& d, int step) {
  // Captions are skipped: with caption, text, caption, text and focus 1, a step of 1 tries 2 and
  // then focuses 3.
  for (int i = d.focus + step; i >= 0 && i < d.count; i += step)
    if (d.item(i)->focusable()) {
      d.focus = i;
      d.cursor = ws_length(&d.item(i)->ws);
      return true;
    }
  return false;
}

bool erase_before_cursor(InputDialog& d) {
  EditItem* item = d.focused();
  if (!item || !item->editable() || d.cursor == 0) return false;
  std::u16string text = ws_text(&item->ws);
  // Cursor 3 in "abcd" removes 'c', giving "abd" with the cursor at 2.
  text.erase(size_t(d.cursor - 1), 1);
  ws_assign(&item->ws, text);
  --d.cursor;
  return true;
}

bool insert_at_cursor(InputDialog& d, std::u16string_view typed) {
  EditItem* item = d.focused();
  if (!item || !item->editable()) return false;
  std::u16string text = ws_text(&item->ws);
  // Room left under maxlen: maxlen 5 and "abc" leave 2, so typing "123" inserts "12".
  size_t room = size_t(item->rec.maxlen) - text.size();
  typed = typed.substr(0, room);
  text.insert(size_t(d.cursor), typed);
  ws_assign(&item->ws, text);
  d.cursor += int(typed.size());
  return true;
}

// The dialog's own handling of a key pressed or held; true when the dialog is to close.
bool default_key(InputDialog& d, const Screen& screen, bool press, int key) {
  EditItem* item = d.focused();
  switch (key) {
    // Red closes on a press only; a long press does nothing.
    case RED_BUTTON: return press;
    case UP_BUTTON:
    case DOWN_BUTTON: {
      int step = key == UP_BUTTON ? -1 : 1;
      // With no focusable item that way, the view scrolls instead.
      if (!move_focus(d, step)) scroll_to_next(d, screen, step);
      return false;
    }
    case LEFT_BUTTON:
      if (item && item->editable() && d.cursor > 0) --d.cursor;
      return false;
    case RIGHT_BUTTON:
      if (item && item->editable() && d.cursor < ws_length(&item->ws)) ++d.cursor;
      return false;
    // Erases when it can; with nothing to erase (cursor at 0 or item not editable) the dialog
    // closes.
    case RIGHT_SOFT: return !erase_before_cursor(d);
    default:
      // Typing happens on a press only, never on a long press.
      if (press && is_typed_key(key)) insert_at_cursor(d, std::u16string(1, char16_t(key)));
      return false;
  }
}

void on_redraw(GUI* gui) {
  InputDialog& d = of(gui);
  // The update hook runs before each drawing so it can change the items first.
  call_global_hook(d, DIALOG_HOOK_UPDATE);
  draw_input_dialog(d, Phone::current().screen());
}

void on_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }
void on_close(GUI* gui, void (*)(void*)) { gui->state = GUI_STATE_CLOSED; }

void on_focus(GUI* gui, void* (*)(int), void (*)(void*)) {
  gui->state = GUI_STATE_FOCUSED;
  call_global_hook(of(gui), DIALOG_HOOK_FOCUS);
}

void on_unfocus(GUI* gui, void (*)(void*)) {
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
  call_global_hook(of(gui), DIALOG_HOOK_UNFOCUS);
}

int on_key(GUI* gui, GUI_MSG* msg) {
  Phone& phone = Phone::current();
  InputDialog& d = of(gui);
  int key = msg->gbsmsg->submess & 0xFF;
  int position = soft_position(key);
  const SOFTKEY_DESC* soft = position < 0 ? nullptr : d.soft_key(position);
  // A soft key with a shown descriptor reaches the hook as that descriptor's key1; other keys keep
  // their code.
  msg->keys = int16_t(soft ? soft->key1 : key);
  int id = d.id;
  int result = DIALOG_KEY_DEFAULT;
  if (auto hook = d.desc().onkey) result = call_key_handler(phone, hook, gui, msg);
  // The hook may have closed the dialog itself.
  if (!phone.tasks().find_gui(id)) return 0;
  // A positive result is returned as 1, the same value default_key's close gives.
  if (result > 0) return 1;
  if (result < 0) {
    phone.tasks().pend_redraw();
    return 0;
  }
  int what = msg->gbsmsg->msg;
  // Releases go only to the hook; the dialog itself acts on press and long press.
  if (what != KEY_DOWN && what != LONG_PRESS) return 0;
  if (default_key(d, phone.screen(), what == KEY_DOWN, key)) return 1;
  // After its own handling, the view follows the focus and the dialog is redrawn.
  scroll_to_focus(d, phone.screen());
  phone.tasks().pend_redraw();
  return 0;
}

void on_destroy(GUI* gui, void (*)(void*)) { free_dialog(Phone::current().heap(), of(gui)); }

const GUI_METHODS kDialogMethods = {
    .OnRedraw = on_redraw,
    .onCreate = on_create,
    .onClose = on_close,
    .onFocus = on_focus,
    .onUnfocus = on_unfocus,
    .OnKey = on_key,
    .slot6 = nullptr,
    .onDestroy = on_destroy,
    .method8 = nullptr,
    .method9 = nullptr,
    .slot10 = nullptr,
};

// Controls are numbered from 1, items from 0.
EditItem* dialog_control(GUI* gui, int n) { return of(gui).item(n - 1); }
int dialog_cursor(GUI* gui) {
  InputDialog& d = of(gui);
  // 1-based: a cursor before the first character gives 1; no focus gives 0.
  return d.focused() ? d.cursor + 1 : 0;
}

const GuiKind kDialogKind{.name = "input dialog",
                          .methods = &kDialogMethods,
                          .item = nullptr,
                          .control = dialog_control,
                          .cursor = dialog_cursor,
                          .described_by_program = true};
const GuiKindEntry kDialogEntry(kDialogKind);

}  // namespace

EditItem* InputDialog::item(int index) const {
  if (index < 0) return nullptr;
  EditItem* item = first;
  // Walks the list; an index past the end gives nullptr.
  for (; item && index > 0; --index) item = item->next;
  return item;
}

const SOFTKEY_DESC* InputDialog::soft_key(int position) const {
  // SetSoftKey's entry overrides the table.
  if (soft_set[position]) return &soft[position];
  const SOFTKEYSTAB* table = desc().softkeystab;
  // Positions at or beyond the table's n have no soft key.
  if (table && table->desc && position < table->n) return &table->desc[position];
  return nullptr;
}

int open_input_dialog(Phone& phone, const INPUTDIA_DESC* desc, const HEADER_DESC* header, EditQueue& queue,
                      void* user_pointer) {
  // An empty queue opens nothing and allocates nothing.
  if (!queue.first) return 0;
  Heap& heap = phone.heap();
  auto* d = static_cast<InputDialog*>(heap.alloc(sizeof(InputDialog), 0, BlockKind::Phone));
  if (!d) return 0;
  *d = InputDialog{};
  // The dialog's own copies are the phone's: they outlive the program's accounting of the queue.
  EditItem** tail = &d->first;
  for (EditItem* from = queue.first; from; from = from->next) {
    *tail = new_edit_item(heap, 0, BlockKind::Phone, from->rec, &from->ws);
    if (!*tail) {
      // On failure the copies made so far and the dialog are freed; the queue keeps its items.
      free_dialog(heap, *d);
      return 0;
    }
    tail = &(*tail)->next;
    ++d->count;
  }
  // The queue is emptied only after every item was copied.
  drop_items(heap, queue);

  const Screen& screen = phone.screen();
  d->canvas = RECT{0, 0, int16_t(screen.width() - 1), int16_t(screen.height() - 1)};
  d->gui.canvas = &d->canvas;
  d->gui.methods = &kDialogMethods;
  // desc is kept by pointer, not copied; desc() reads it through this word.
  d->gui.definition = const_cast<INPUTDIA_DESC*>(desc);
  d->header = header;
  d->user_pointer = user_pointer;
  focus_first(*d);
  scroll_to_focus(*d, screen);
  // Focus and scroll are set before create_gui, so the first drawing already shows the focused
  // item.
  d->id = phone.tasks().create_gui(&d->gui);
  return d->id;
}

InputDialog& input_dialog(Phone& phone, void* gui, const char* service) {
  const HeapBlock* block = phone.heap().find(gui);
  // Size and method table both have to match, so another phone GUI cannot pass.
  if (!block || block->kind != BlockKind::Phone || block->size != sizeof(InputDialog) ||
      static_cast<GUI*>(gui)->methods != &kDialogMethods)
    phone.fault(std::string(service) + " on a GUI that is not an input dialog");
  return of(static_cast<GUI*>(gui));
}

bool type_text(Phone& phone, std::u16string_view text) {
  GUI* top = phone.tasks().top_gui();
  // Only an input dialog on top takes typed text.
  if (!top || top->methods != &kDialogMethods) return false;
  InputDialog& d = of(top);
  if (!insert_at_cursor(d, text)) return false;
  scroll_to_focus(d, phone.screen());
  phone.tasks().pend_redraw();
  return true;
}

std::vector<std::string> dialog_items(Phone& phone) {
  std::vector<std::string> lines;
  GUI* top = phone.tasks().top_gui();
  if (!top || top->methods != &kDialogMethods) return lines;
  const InputDialog& d = of(top);
  for (int i = 0; i < d.count; ++i) {
    const EditItem* item = d.item(i);
    // e.g. "1 3 abc" for a first item of type 3 holding "abc".
    lines.push_back(std::to_string(i + 1) + " " + std::to_string(item->rec.type) + " " +
                    utf8_from_utf16(ws_text(&item->ws)));
  }
  return lines;
}

}  // namespace sim
