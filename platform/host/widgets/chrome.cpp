/*
 * Draws the chrome shared by the phone's own GUIs (header, soft-key bar, box frames) and turns
 * numbered texts into UTF-16 for them.
 */
#include "widgets/chrome.h"

#include <firmware/constants.h>

#include "images/builtin_pictures.h"
#include "text/codepage.h"
#include "text/language_pack.h"

namespace sim {

using namespace chrome;

std::u16string text_by_number(int32_t id) {
  auto value = uint32_t(id);
  // A high half of 0x7FFF marks a number with no text: empty.
  if ((value >> 16) == 0x7FFFu) return {};
  if (is_language_pack_number(value)) return language_pack_text(value);
  // Any other number is taken as the address of a code page 1251 text.
  return utf16_from_cp1251(reinterpret_cast<const char*>(uintptr_t(value)));
}

void draw_header(Screen& s, const HEADER_DESC& header) {
  const RECT& rc = header.rc;
  s.fill(rc.x, rc.y, rc.x2, rc.y2, kBarBack);
  int left = rc.x + kSide;
  // Icons go left to right, each vertically centred and kSide apart; numbers with no built-in
  // picture take no room.
  for (const int* icon = header.icon; icon && *icon; ++icon)
    if (const Picture* pic = builtin_picture(*icon)) {
      int top = rc.y + (rc.y2 - rc.y + 1 - pic->height) / 2;
      draw_picture(s, *pic, left, top, Box{rc.x, rc.y, rc.x2, rc.y2});
      left += pic->width + kSide;
    }
  // The title starts after the last icon, vertically centred in the header.
  int top = rc.y + (rc.y2 - rc.y + 1 - s.font_height(kTitleFont)) / 2;
  s.draw_text(text_by_number(header.lgp_id), left, top, rc.x2 - kSide, rc.y2, kTitleFont, TEXT_ALIGNMIDDLE, kBarText,
              kNoBrush);
}

void draw_soft_keys(Screen& s, const int32_t* labels[3]) {
  int top = s.height() - s.softkey_height();
  s.fill(0, top, s.width() - 1, s.height() - 1, kBarBack);
  // Indexed by label position: left, right, centre.
  const int align[3] = {TEXT_ALIGNLEFT, TEXT_ALIGNRIGHT, TEXT_ALIGNMIDDLE};
  int text_top = top + (s.softkey_height() - s.font_height(kSoftKeyFont)) / 2;
  for (int position = 0; position < 3; ++position) {
    if (!labels[position]) continue;
    // The confirm label draws the picture centred instead of any text.
    if (uint32_t(*labels[position]) == LGP_CONFIRM_PICTURE) {
      if (const Picture* pic = builtin_picture(PICTURE_CONFIRM)) {
        int y = top + (s.softkey_height() - pic->height) / 2;
        draw_picture(s, *pic, (s.width() - pic->width) / 2, y, s.bounds());
      }
      continue;
    }
    s.draw_text(text_by_number(*labels[position]), kSide, text_top, s.width() - 1 - kSide, s.height() - 1,
                kSoftKeyFont, align[position], kBarText, kNoBrush);
  }
}

void draw_box(Screen& s, const Box& box) {
  // The dark fill shows only as a one-pixel rim once the inside is filled light.
  s.fill(box.x1, box.y1, box.x2, box.y2, Rgba{0, 0, 0, 100});
  s.fill(box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1, kBoxBack);
}

}  // namespace sim
