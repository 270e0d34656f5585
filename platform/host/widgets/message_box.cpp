/*
 * Shows a message box's text: show breaks the text into wrapped lines, then a host timer drives
 * step. Each tick of kScrollTicks scrolls one line while lines remain below the box. Once the last
 * line is shown, the box stays for kShowTicks and then lines_ is cleared, which hides it. timer_
 * is the shared pending timer: every reschedule and the destructor stop it first, so at most one
 * step is ever pending. draw shows the window of lines starting at first_.
 */
#include "widgets/message_box.h"

#include <algorithm>

#include <firmware/constants.h>

#include "phone.h"
#include "screen/fonts.h"
#include "screen/screen.h"
#include "screen/text_layout.h"
#include "text/codepage.h"
#include "widgets/chrome.h"

namespace sim {

namespace {

const int kMargin = 4;  // between the screen's sides and the box
const int kInset = 4;   // between the box's frame and its text

// "\r\n" and a lone "\r" break lines as "\n" does.
std::u16string with_line_feeds(const std::u16string& text) {
  // For example, "a\r\nb\rc" becomes "a\nb\nc": the "\n" after a "\r" is skipped rather than
  // giving a second break.
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out.push_back(u'\n');
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

MessageBox::~MessageBox() {
  if (timer_) phone_.timers().stop_host(timer_);
}

void MessageBox::show(int mode, const std::u16string& text) {
  phone_.log().line("MSG " + std::to_string(mode) + " " + utf8_from_utf16(text));
  const Screen& s = phone_.screen();
  const FontFace& face = font_face(kFont);
  std::vector<TextItem> items = parse_text(with_line_feeds(text), face, false);
  // The text width leaves a margin and an inset on each side. For example, a 132-pixel screen
  // gives 132 - 8 - 8 = 116.
  int width = s.width() - 2 * kMargin - 2 * kInset;
  lines_.clear();
  for (const TextLine& line : break_lines(items, width)) {
    std::u16string shown;
    // Only glyph items become text, so other items in a line are dropped from what is shown.
    for (size_t i = line.begin; i < line.end; ++i)
      if (items[i].kind == TextItem::kGlyph) shown.push_back(items[i].code);
    lines_.push_back(shown);
  }
  // A text that ends in a line break has no empty line to scroll to.
  while (lines_.size() > 1 && lines_.back().empty()) lines_.pop_back();
  // At least one line is kept, so that an empty text is still shown() and stays for kShowTicks.
  if (lines_.empty()) lines_.push_back(u"");
  first_ = 0;
  // This stops any timer left by the previous message, so the new text starts its own timing.
  schedule_step();
  phone_.tasks().pend_redraw();
}

int MessageBox::lines_that_fit() const {
  const Screen& s = phone_.screen();
  int room = s.height() - s.header_height() - s.softkey_height() - 2 * kInset;
  // At least 1, so the scroll check and the count in draw never use zero lines.
  return std::max(room / s.font_height(kFont), 1);
}

void MessageBox::schedule_step() {
  if (timer_) phone_.timers().stop_host(timer_);
  // For example, with 8 lines, 6 that fit and first_ 0, 6 < 8 gives a scroll tick rather than the
  // final show delay.
  bool more = first_ + size_t(lines_that_fit()) < lines_.size();
  timer_ = phone_.timers().start_host(more ? kScrollTicks : kShowTicks, [this] {
    // The timer is cleared before step so that schedule_step does not stop the timer that has
    // already fired.
    timer_ = 0;
    step();
  });
}

void MessageBox::step() {
  if (first_ + size_t(lines_that_fit()) < lines_.size()) {
    ++first_;
    schedule_step();
  } else {
    lines_.clear();
  }
  phone_.tasks().pend_redraw();
}

void MessageBox::draw(Screen& s) {
  if (lines_.empty()) return;
  int line_height = s.font_height(kFont);
  size_t count = std::min(lines_.size() - first_, size_t(lines_that_fit()));
  int h = int(count) * line_height + 2 * kInset;
  // The box is centred on the whole screen height; its right and bottom edges are inclusive, hence
  // the - 1.
  int top = (s.height() - h) / 2;
  draw_box(s, Box{kMargin, top, s.width() - 1 - kMargin, top + h - 1});
  for (size_t i = 0; i < count; ++i) {
    int y = top + kInset + int(i) * line_height;
    s.draw_text(lines_[first_ + i], kMargin + kInset, y, s.width() - 1 - kMargin - kInset, y + line_height - 1, kFont,
                TEXT_ALIGNMIDDLE, chrome::kText, chrome::kNoBrush);
  }
}

}  // namespace sim
