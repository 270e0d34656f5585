/*
 * Builds the dialler as one phone-owned block that holds its GUI record, descriptor, display,
 * frame and number records, with the number's text kept in a separate edit item. open_dialler
 * fills the block, points the GUI's words at its own records and registers the GUI. on_key then
 * hands each key to whatever handler the descriptor word names, and the result closes the dialler,
 * redraws it or does nothing. Each change of the number sets `changed`, and the next on_redraw
 * reports that to the global hook before drawing, then calls the number item's draw word.
 * on_destroy frees the edit item, then the block.
 */
#include "screens/dialler.h"

#include <cstddef>
#include <string>
#include <type_traits>

#include <firmware/constants.h>

#include "phone.h"
#include "screen/screen.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"
#include "text/codepage.h"
#include "text/wide.h"
#include "widgets/chrome.h"
#include "widgets/edit_item.h"
#include "widgets/gui_kinds.h"
#include "widgets/key_handler.h"

namespace sim {

namespace {

// Used both to measure the number (width of '0', line height) and to write it, so the wrapping and
// the cursor position agree with the text.
constexpr int kNumberFont = 1;

// One dialler, in one phone-owned block; the GUI record comes first, so the block is where the
// GUI is. The number's text is an edit item of its own block.
struct Dialler {
  // Must stay the first member: of() turns a GUI pointer straight into the Dialler.
  DIALLER_GUI gui;
  RECT canvas;
  // The descriptor the GUI's definition word starts out pointing at; on_key and call_hook read
  // through that word rather than this field, so a repointed copy takes effect.
  DIALLER_DESC definition;
  // Its number_rect word points at number_rect and its kind word at kDisplayMark; display_item
  // walks back from it to the block.
  DIALLER_DISPLAY display;
  DIALLER_FRAME frame;
  DIALLER_NUMBER number;
  RECT number_rect;
  RECT frame_rect;
  // Kept so that, after a call into a program that may close the dialler, the code can ask the
  // task list whether the GUI still exists.
  int32_t id;
  int32_t cursor;   // characters before the cursor
  int32_t changed;  // the number changed since the hook last heard of it
  EditItem* control;
};
// offsetof in of_number and display_item is only defined for a standard-layout type.
static_assert(std::is_standard_layout_v<Dialler>);

// What tells the display object apart (its word 1), as a method table tells a GUI.
const GUI_METHODS kDisplayMark = {};

Phone& phone() { return Phone::current(); }
Dialler& of(GUI* gui) { return *reinterpret_cast<Dialler*>(gui); }
Dialler& of_number(void* item) {
  // Inverse of gui_item: the item handed to draw_number is the `number` field, so subtracting its
  // offset gives the block.
  return *reinterpret_cast<Dialler*>(static_cast<char*>(item) - offsetof(Dialler, number));
}

std::u16string number_text(const Dialler& d) { return ws_text(&d.control->ws); }
// Every change of the number goes through here, so the next redraw sends DIALOG_HOOK_UPDATE.
void set_number(Dialler& d, const std::u16string& text) {
  ws_assign(&d.control->ws, text);
  d.changed = 1;
}

bool is_typed_key(int key) { return (key >= '0' && key <= '9') || key == '*' || key == '#'; }

void call_hook(Dialler& d, int cmd) {
  // Read through the definition word: a program may have pointed it at its own copy.
  auto* desc = static_cast<const DIALLER_DESC*>(d.gui.gui.definition);
  // Does nothing when the descriptor or its hook word is null.
  if (desc && desc->global_hook) phone().call(desc->global_hook, reinterpret_cast<GUI*>(&d.gui), cmd);
}

// --- the phone's own key handling and hook (words 1 and 2) -----------------------------------

int message_id(const GBS_MSG* msg) {
  // S-Gold phones read the phone's own record; other families read it in the NSG layout.
  return phone().options().family == Family::sgold ? msg->msg : reinterpret_cast<const GBS_MSG_NSG*>(msg)->msg;
}

int own_key(GUI* gui, GUI_MSG* msg) {
  Dialler& d = of(gui);
  int what = message_id(msg->gbsmsg);
  // Releases and every other message return 0 without acting.
  if (what != KEY_DOWN && what != LONG_PRESS) return 0;
  bool press = what == KEY_DOWN;
  // Taken from `keys`, not from the message, so a handler in front of this one can change the key
  // it sees.
  int key = msg->keys & 0xFF;
  std::u16string text = number_text(d);
  switch (key) {
    case RED_BUTTON:
      return press ? 1 : 0;
    case LEFT_BUTTON:
      if (d.cursor > 0) --d.cursor;
      return -1;
    case RIGHT_BUTTON:
      if (d.cursor < int(text.size())) ++d.cursor;
      return -1;
    case RIGHT_SOFT:
      // With the cursor at the start nothing can be erased: an empty number closes the dialler, a
      // non-empty one only redraws.
      if (d.cursor == 0) return text.empty() ? 1 : -1;
      // Removes the character before the cursor: "123" with cursor 2 becomes "13" with cursor 1.
      text.erase(size_t(d.cursor - 1), 1);
      --d.cursor;
      set_number(d, text);
      return -1;
    case GREEN_BUTTON:
      if (!press) return 0;
      // An empty number is not dialled, but the dialler still closes.
      if (!text.empty()) phone().state().calls.dial(phone(), cp1251_from_utf16(text));
      return 1;
    default:
      if (!is_typed_key(key)) return 0;
      // A long press of a digit is taken (-1) but types nothing; at kDiallerDigits characters
      // further digits are ignored.
      if (press && int(text.size()) < kDiallerDigits) {
        text.insert(size_t(d.cursor), 1, char16_t(key));
        ++d.cursor;
        set_number(d, text);
      }
      return -1;
  }
}

void own_hook(GUI*, int) {}

// --- drawing ------------------------------------------------------------------------------------

Box box_of(const RECT* r) { return Box{r->x, r->y, r->x2, r->y2}; }

// Word 0 of the number's method table.
void draw_number(void* item) {
  Dialler& d = of_number(item);
  Screen& s = phone().screen();
  Box box = box_of(d.display.number_rect);
  std::u16string text = number_text(d);
  int glyph = s.symbol_width(u'0', kNumberFont);
  int line_height = s.font_height(kNumberFont);
  // At least 1, so a box narrower than one glyph still gives a usable divisor below.
  int per_line = std::max(1, box.width() / glyph);
  // Writes per_line characters per line. The `at == 0 && line == 0` term lets an empty number
  // enter the loop once and break at once, leaving the cursor at the top left.
  for (size_t at = 0, line = 0; at < text.size() || (at == 0 && line == 0); at += size_t(per_line), ++line) {
    int y = box.y1 + int(line) * line_height;
    if (!text.empty())
      s.draw_text(text.substr(at, size_t(per_line)), box.x1, y, box.x2, y + line_height - 1, kNumberFont,
                  TEXT_ALIGNLEFT, chrome::kText, chrome::kNoBrush);
    if (text.empty()) break;
  }
  int column = d.cursor % per_line, row = d.cursor / per_line;
  // With per_line 10 and a cursor at the end of a 10-character number, 10 % 10 gives column 0 of
  // row 1; this moves the bar to column 10 of row 0, just after the last character.
  if (d.cursor > 0 && column == 0 && d.cursor == int(text.size())) {
    column = per_line;
    --row;
  }
  int x = box.x1 + column * glyph, y = box.y1 + row * line_height;
  // The cursor is a two-pixel-wide bar one line high.
  s.fill(x, y, x + 1, y + line_height - 1, chrome::kText);
}

void on_redraw(GUI* gui) {
  Dialler& d = of(gui);
  if (d.changed) {
    // Cleared before the hook runs, so a change the hook makes itself is reported on the following
    // redraw.
    d.changed = 0;
    call_hook(d, DIALOG_HOOK_UPDATE);
    // The hook may have closed the dialler.
    if (!phone().tasks().find_gui(d.id)) return;
  }
  Screen& s = phone().screen();
  s.fill(0, 0, s.width() - 1, s.height() - 1, chrome::kBackground);
  static const int32_t clear = int32_t(reinterpret_cast<uintptr_t>("Clear"));
  // Only the middle of the three soft-key slots gets a label, and only while there is a number.
  const int32_t* labels[3] = {nullptr, number_text(d).empty() ? nullptr : &clear, nullptr};
  draw_soft_keys(s, labels);
  draw_box(s, box_of(d.frame.rect));
  // Drawn last, through the item's method table as it is at this moment, so a patched table or
  // draw word takes effect.
  if (d.number.methods && d.number.methods->redraw) phone().call(d.number.methods->redraw, static_cast<void*>(&d.number));
}

// --- the GUI ------------------------------------------------------------------------------------

void on_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }
void on_close(GUI* gui, void (*)(void*)) { gui->state = GUI_STATE_CLOSED; }
void on_focus(GUI* gui, void* (*)(int), void (*)(void*)) {
  gui->state = GUI_STATE_FOCUSED;
  call_hook(of(gui), DIALOG_HOOK_FOCUS);
}
void on_unfocus(GUI* gui, void (*)(void*)) {
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
  call_hook(of(gui), DIALOG_HOOK_UNFOCUS);
}

int on_key(GUI* gui, GUI_MSG* msg) {
  Phone& p = phone();
  Dialler& d = of(gui);
  auto* desc = static_cast<const DIALLER_DESC*>(gui->definition);
  if (!desc || !desc->onkey) return 0;
  // Saved before the handler runs, because the handler may close the dialler and free `d`.
  int id = d.id;
  msg->keys = int16_t(msg->gbsmsg->submess & 0xFF);
  int result = call_key_handler(p, desc->onkey, gui, msg);
  if (!p.tasks().find_gui(id)) return 0;
  if (result < 0) p.tasks().pend_redraw();
  // A positive result becomes 1, which closes the dialler; a negative one has already queued a
  // redraw.
  return result > 0;
}

void on_destroy(GUI* gui, void (*)(void*)) {
  Dialler& d = of(gui);
  Heap& heap = phone().heap();
  // The edit item goes first, because its pointer lives in the block released next.
  free_edit_items(heap, d.control);
  heap.release(&d);
}

const GUI_METHODS kMethods = {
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

const DIALLER_NUMBER_METHODS kNumberMethods = {.redraw = draw_number, .unk4 = {}};

void* gui_item(GUI* gui, int item) { return item == DIALLER_ITEM ? &of(gui).number : nullptr; }
EditItem* gui_control(GUI* gui, int n) { return n == DIALLER_NUMBER_CONTROL ? of(gui).control : nullptr; }
// The stored cursor counts characters before it; the service reports it 1-based, so cursor 0 gives
// 1.
int gui_cursor(GUI* gui) { return of(gui).cursor + 1; }

void* display_item(GUI* object, int item) {
  auto* display = reinterpret_cast<DIALLER_DISPLAY*>(object);
  Dialler& d = *reinterpret_cast<Dialler*>(reinterpret_cast<char*>(display) - offsetof(Dialler, display));
  // `object` is the display record inside the block; the walk back reaches the frame item.
  return item == DIALLER_ITEM ? &d.frame : nullptr;
}

const GuiKind kKind{"dialler", &kMethods, gui_item, gui_control, gui_cursor};
const GuiKindEntry kEntry(kKind);
const GuiKind kDisplayKind{"dialler display", &kDisplayMark, display_item};
const GuiKindEntry kDisplayEntry(kDisplayKind);

}  // namespace

bool open_dialler(Phone& p, int key) {
  Heap& heap = p.heap();
  auto* d = static_cast<Dialler*>(heap.alloc(sizeof(Dialler), 0, BlockKind::Phone));
  if (!d) return false;
  *d = Dialler{};
  EDITCONTROL rec{};
  rec.type = ECT_TEXT;
  rec.flags = ECF_NORMAL;
  // The same limit own_key enforces when typing.
  rec.maxlen = kDiallerDigits;
  WSHDR empty{};
  uint16_t body[1] = {0};
  // The edit item starts from an empty local string; set_number replaces the text below.
  ws_init_local(&empty, body, 0);
  d->control = new_edit_item(heap, 0, BlockKind::Phone, rec, &empty);
  if (!d->control) {
    heap.release(d);
    return false;
  }
  Screen& s = p.screen();
  int w = s.width(), h = s.height();
  d->canvas = RECT{0, 0, int16_t(w - 1), int16_t(h - 1)};
  // The number's box fills the lower half above the soft keys.
  d->frame_rect = RECT{2, int16_t(h / 2), int16_t(w - 3), int16_t(h - s.softkey_height() - 4)};
  // Four pixels inside the frame on every side; e.g. w 132, h 176, soft keys 18 gives frame
  // {2,88,129,154} and number {6,92,125,150}.
  d->number_rect = RECT{6, int16_t(h / 2 + 4), int16_t(w - 7), int16_t(h - s.softkey_height() - 8)};
  d->definition.onkey = own_key;
  d->definition.global_hook = own_hook;
  d->display.number_rect = &d->number_rect;
  d->display.kind = &kDisplayMark;
  d->frame.rect = &d->frame_rect;
  d->number.methods = &kNumberMethods;
  d->gui.gui.canvas = &d->canvas;
  d->gui.gui.methods = &kMethods;
  d->gui.gui.definition = &d->definition;
  d->gui.display = &d->display;
  // The key that opened the dialler becomes its first character. Because set_number marks the
  // change, the first drawing sends DIALOG_HOOK_UPDATE.
  set_number(*d, std::u16string(1, char16_t(key)));
  d->cursor = 1;
  d->id = p.tasks().create_gui(reinterpret_cast<GUI*>(&d->gui));
  // If registration fails, both blocks are freed in the same order as on_destroy.
  if (!d->id) {
    free_edit_items(heap, d->control);
    heap.release(d);
    return false;
  }
  Tasks& t = p.tasks();
  if (auto* idle = reinterpret_cast<IDLE_CSM*>(t.find_csm(t.idle_csm_id()))) idle->dialler_id = d->id;
  p.log().line("SCREEN dialler");
  t.post(MMI_CEPID, IDLE_DIALLER_OPENED, 0, nullptr, nullptr);
  return true;
}

}  // namespace sim
