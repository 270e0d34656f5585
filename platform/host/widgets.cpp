/*
 * Shows a ShowMSG text as a box over the screen and clears it when its host timer fires.
 */
#include "widgets.h"

#include <firmware/constants.h>

#include "phone.h"
#include "screen/screen.h"
#include "tasks.h"
#include "text/codepage.h"

namespace sim {

void Widgets::show_msg(int mode, const std::u16string& text) {
  phone_.log().line("MSG " + std::to_string(mode) + " " + utf8_from_utf16(text));
  message_ = text;
  // A new message replaces the shown one and restarts the two seconds, so the old timer must not
  // clear it early.
  if (timer_) phone_.timers().stop_host(timer_);
  timer_ = phone_.timers().start_host(kMessageTicks, [this] {
    // Zeroing timer_ keeps a later show_msg from stopping an id that has already fired.
    timer_ = 0;
    message_.clear();
    phone_.tasks().pend_redraw();
  });
  phone_.tasks().pend_redraw();
}

void Widgets::draw_overlay() {
  if (message_.empty()) return;
  Screen& s = phone_.screen();
  // Room for three lines of font 7 and 8 pixels of margin, centred from top to bottom.
  int h = s.font_height(7) * 3 + 8;
  int top = (s.height() - h) / 2;
  s.fill(4, top, s.width() - 5, top + h, Rgba{0, 0, 0, 100});
  s.fill(5, top + 1, s.width() - 6, top + h - 1, Rgba{255, 255, 230, 100});
  s.draw_text(message_, 8, top + 4, s.width() - 9, top + h - 4, 7, TEXT_ALIGNMIDDLE, Rgba{0, 0, 0, 100},
              Rgba{0, 0, 0, 0});
}

}  // namespace sim
