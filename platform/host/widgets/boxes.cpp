/*
 * Shows question and error boxes as phone-owned GUIs drawn over the top GUI. open_box lays the
 * text out into lines and sizes a centred canvas. It then registers the record with the tasks
 * under the CSM of the GUI it covers. The GUI methods draw the frame, lines and soft keys, and
 * turn a key press into close_with, which closes the box before handing its procedure 0 or 1. A
 * box with no procedure is an error box: it closes on any key or when a host timer fires.
 * Boxes::answer drives the same close_with path from outside, and release_owned closes questions
 * whose procedure lies in a released image.
 */
#include "widgets/boxes.h"

#include <algorithm>

#include <firmware/constants.h>

#include "loader/image.h"
#include "phone.h"
#include "screen/fonts.h"
#include "screen/screen.h"
#include "screen/text_layout.h"
#include "tasks/tasks.h"
#include "text/codepage.h"
#include "text/language_pack.h"
#include "widgets/chrome.h"
#include "widgets/gui_kinds.h"

namespace sim {

namespace {

// One font for both layout and drawing, so the breaks computed in lay_out match the drawn widths.
const int kFont = 7;
const int kMargin = 4;
const int kInset = 4;

// The GUI comes first so the GUI* the tasks pass back converts to the whole record via of().
struct BoxGui {
  GUI gui;  // first: what the tasks see
  RECT canvas;
  int32_t id;
  void (*proc)(int);  // null for an error box
  int32_t yes_value;
  // Host timer of an error box's automatic close; 0 when there is none or it has already fired.
  int32_t timer;
  // Held by pointer because the record lives in a heap block released without a destructor;
  // box_destroy deletes it explicitly.
  std::vector<std::u16string>* lines;
};

BoxGui& of(GUI* gui) { return *reinterpret_cast<BoxGui*>(gui); }

// Turns CR and CRLF into LF first, so "a\r\nb" gives two lines, not three.
std::vector<std::u16string> lay_out(const Screen& s, const std::u16string& text) {
  std::u16string flat;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      flat.push_back(u'\n');
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      flat.push_back(text[i]);
    }
  }
  const FontFace& face = font_face(kFont);
  std::vector<TextItem> items = parse_text(flat, face, false);
  std::vector<std::u16string> lines;
  // Width left between the box's margins and insets: for a 240-pixel screen, 240 - 8 - 8 = 224
  // pixels.
  for (const TextLine& line : break_lines(items, s.width() - 2 * kMargin - 2 * kInset)) {
    std::u16string shown;
    for (size_t i = line.begin; i < line.end; ++i)
      if (items[i].kind == TextItem::kGlyph) shown.push_back(items[i].code);
    lines.push_back(shown);
  }
  return lines;
}

void box_redraw(GUI* gui) {
  BoxGui& b = of(gui);
  Screen& s = Phone::current().screen();
  draw_box(s, sim::Box{b.canvas.x, b.canvas.y, b.canvas.x2, b.canvas.y2});
  int y = b.canvas.y + kInset;
  for (const std::u16string& line : *b.lines) {
    // Each line is centred horizontally in a row one font height tall.
    s.draw_text(line, b.canvas.x + kInset, y, b.canvas.x2 - kInset, y + s.font_height(kFont) - 1, kFont,
                TEXT_ALIGNMIDDLE, chrome::kText, chrome::kNoBrush);
    y += s.font_height(kFont);
  }
  // Positions are left, right, centre: a question shows Yes and No, an error box only Ok in the
  // centre.
  static const int32_t yes = kLgpYes, no = kLgpNo, ok = kLgpOk;
  const int32_t* question[3] = {&yes, &no, nullptr};
  const int32_t* error[3] = {nullptr, nullptr, &ok};
  draw_soft_keys(s, b.proc ? question : error);
}

void box_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }
void box_close(GUI* gui, void (*)(void*)) { gui->state = GUI_STATE_CLOSED; }
void box_focus(GUI* gui, void* (*)(int), void (*)(void*)) { gui->state = GUI_STATE_FOCUSED; }
// Only a focused box drops back to created; a closed box stays closed.
void box_unfocus(GUI* gui, void (*)(void*)) {
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
}

// Stops a still-pending auto-close timer, then frees the line vector and the record block.
void box_destroy(GUI* gui, void (*)(void*)) {
  BoxGui& b = of(gui);
  Phone& phone = Phone::current();
  if (b.timer) phone.timers().stop_host(b.timer);
  delete b.lines;
  phone.heap().release(&b);
}

// Closes the box, then gives its procedure the answer.
void close_with(Phone& phone, BoxGui& b, bool yes) {
  // Procedure and answer are taken before the box is closed, so nothing of b is read after
  // close_gui.
  void (*proc)(int) = b.proc;
  // With yes_value 1, Yes gives 1 and No gives 0; with yes_value 0, Yes gives 0 and No gives 1.
  int value = yes ? b.yes_value : 1 - b.yes_value;
  phone.tasks().close_gui(b.id);
  // An error box closes without logging an answer or calling anything.
  if (!proc) return;
  phone.log().line("ANSWER " + std::to_string(value));
  phone.call(proc, value);
}

int box_key(GUI* gui, GUI_MSG* msg) {
  BoxGui& b = of(gui);
  // Releases and long presses are ignored; only a press acts.
  if (msg->gbsmsg->msg != KEY_DOWN) return 0;
  Phone& phone = Phone::current();
  int key = msg->gbsmsg->submess & 0xFF;
  // On an error box every key closes it.
  if (!b.proc) {
    close_with(phone, b, true);
  } else if (key == LEFT_SOFT || key == ENTER_BUTTON) {
    close_with(phone, b, true);
  } else if (key == RIGHT_SOFT || key == RED_BUTTON) {
    close_with(phone, b, false);
  }
  return 0;
}

const GUI_METHODS kBoxMethods = {
    .OnRedraw = box_redraw,
    .onCreate = box_create,
    .onClose = box_close,
    .onFocus = box_focus,
    .onUnfocus = box_unfocus,
    .OnKey = box_key,
    .slot6 = nullptr,
    .onDestroy = box_destroy,
    .method8 = nullptr,
    .method9 = nullptr,
    .slot10 = nullptr,
};

// No item function, so GetDataOfItemByID gives null for a box.
const GuiKind kBoxKind{"box", &kBoxMethods, nullptr};
const GuiKindEntry kBoxEntry(kBoxKind);

BoxGui* top_box(Phone& phone) {
  GUI* top = phone.tasks().top_gui();
  return top && top->methods == &kBoxMethods ? &of(top) : nullptr;
}

void open_box(Phone& phone, const std::u16string& text, void (*proc)(int), int yes_value) {
  // Accounted to owner 0, the phone, not to the program that asked.
  auto* b = static_cast<BoxGui*>(phone.heap().alloc(sizeof(BoxGui), 0, BlockKind::Phone));
  if (!b) return;
  *b = BoxGui{};
  const Screen& s = phone.screen();
  b->lines = new std::vector<std::u16string>(lay_out(s, text));
  // Lines that fit between header and soft-key bar: with height 320, bars of 24 and font 16, (320
  // - 24 - 24 - 8) / 16 = 16. Longer texts are cut, keeping at least one line.
  int room = (s.height() - s.header_height() - s.softkey_height() - 2 * kInset) / s.font_height(kFont);
  if (int(b->lines->size()) > room) b->lines->resize(size_t(std::max(room, 1)));
  int h = int(b->lines->size()) * s.font_height(kFont) + 2 * kInset;
  // Centred on the whole screen: three 16-pixel lines give h = 56 and top = (320 - 56) / 2 = 132.
  int top = (s.height() - h) / 2;
  b->canvas = RECT{int16_t(kMargin), int16_t(top), int16_t(s.width() - 1 - kMargin), int16_t(top + h - 1)};
  b->gui.canvas = &b->canvas;
  b->gui.methods = &kBoxMethods;
  b->proc = proc;
  b->yes_value = yes_value;
  // Over the top GUI, in its CSM.
  CSM_RAM* owner = phone.tasks().csm_of_gui(phone.tasks().top_gui_id());
  CSM_RAM* was = phone.tasks().root()->csm_q->current_msg_processing_csm;
  if (owner) phone.tasks().root()->csm_q->current_msg_processing_csm = owner;
  b->id = phone.tasks().create_gui(&b->gui);
  phone.tasks().root()->csm_q->current_msg_processing_csm = was;
  if (!proc) {
    int id = b->id;
    // The callback captures the id, not the record, and does nothing when a key has already closed
    // the box. It clears timer first, so box_destroy does not stop a timer that has already fired.
    b->timer = phone.timers().start_host(Boxes::kErrorTicks, [&phone, id] {
      GUI* gui = phone.tasks().find_gui(id);
      if (!gui) return;
      of(gui).timer = 0;
      phone.tasks().close_gui(id);
    });
  }
}

}  // namespace

void Boxes::ask(const std::u16string& text, void (*proc)(int), int yes_value) {
  // Logged before opening, so the line appears even when the heap refuses the box.
  phone_.log().line("ASK " + utf8_from_utf16(text));
  open_box(phone_, text, proc, yes_value);
}

void Boxes::error(const std::u16string& text) {
  phone_.log().line("ERRBOX " + utf8_from_utf16(text));
  open_box(phone_, text, nullptr, 0);
}

bool Boxes::answer(bool yes) {
  BoxGui* b = top_box(phone_);
  if (!b) return false;
  // Answers as the keys would; on an error box either answer simply closes it.
  phone_.guarded([&] { close_with(phone_, *b, yes); });
  return true;
}

std::vector<std::string> Boxes::release_owned(const Image& image) {
  std::vector<std::string> left;
  for (GUI* gui : phone_.tasks().guis())
    if (gui->methods == &kBoxMethods && image.contains(reinterpret_cast<const void*>(of(gui).proc))) {
      // Cleared first so the closing box counts as an error box and its procedure in the released
      // image is never called.
      of(gui).proc = nullptr;
      phone_.tasks().close_gui(of(gui).id);
      left.push_back("question box");
    }
  return left;
}

}  // namespace sim
