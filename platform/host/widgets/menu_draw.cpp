// How the menu lays out its rows, scrolls and draws.
#include <algorithm>

#include <firmware/constants.h>

#include "images/builtin_pictures.h"
#include "phone.h"
#include "screen/screen.h"
#include "widgets/chrome.h"
#include "widgets/menu_internal.h"

namespace sim {

namespace {

using namespace chrome;

const int kFont = 7;
const Rgba kCursorFrame{0, 64, 128, 100};
const Rgba kScrollBar{128, 128, 128, 100};

// The highlighted row gets a one-pixel frame. An icon choice outside the list falls back to the
// first picture. When there is no such picture, the text starts at the left margin. The picture
// and the text are centred vertically.
void draw_row(Screen& s, const MenuRow& row, int icon_choice, const Box& box, bool highlighted) {
  if (highlighted) {
    s.fill(box.x1, box.y1, box.x2, box.y2, kCursorFrame);
    s.fill(box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1, kHighlight);
  }
  int left = box.x1 + kSide;
  if (!row.icons.empty()) {
    int n = icon_choice >= 0 && icon_choice < int(row.icons.size()) ? icon_choice : 0;
    if (const Picture* pic = builtin_picture(row.icons[size_t(n)])) {
      draw_picture(s, *pic, left, box.y1 + (box.height() - pic->height) / 2, box);
      left += pic->width + kSide;
    }
  }
  int top = box.y1 + (box.height() - s.font_height(kFont)) / 2;
  s.draw_text(row.text, left, top, box.x2 - kSide, top + s.font_height(kFont) - 1, kFont, TEXT_ALIGNLEFT, kText,
              kNoBrush);
}

}  // namespace

void draw_menu(Phone& phone, Menu& m) {
  Screen& s = phone.screen();
  s.fill(0, 0, s.width() - 1, s.height() - 1, kBackground);
  if (m.header) draw_header(s, *m.header);
  // Rows start below the header's rectangle, or below the screen's header height when there is no
  // header.
  int y1 = std::clamp(m.header ? m.header->rc.y2 + 1 : s.header_height(), 0, s.height() - 1);
  int y2 = s.height() - s.softkey_height() - 1;
  int row_height = s.font_height(kFont) + 4;
  // At least one row, even when the area is shorter than a row.
  int fit = std::max((y2 - y1 + 1) / row_height, 1);

  int at = std::clamp(m.cursor, 0, std::max(m.count - 1, 0));
  // The top row moves just enough to show the cursor, then is clamped so the view never runs past
  // the last item. Example: 5 rows fit, count 12, cursor 8 and top 0 give top 4.
  if (at < m.top) m.top = at;
  if (at >= m.top + fit) m.top = at - fit + 1;
  m.top = std::clamp(m.top, 0, std::max(m.count - fit, 0));
  bool bar = m.count > fit;
  int right = s.width() - 1 - (bar ? 4 : 0);

  MenuState& state = *m.state;
  state.rows.clear();
  for (int i = m.top; i < std::min(m.count, m.top + fit); ++i) {
    // The item handler runs for each row in view on every drawing. A row it did not describe with
    // SetMenuItemText is left blank.
    if (auto handler = m.desc().itemhandler) phone.call(handler, static_cast<void*>(&m.gui), i);
    auto row = state.rows.find(i);
    if (row == state.rows.end()) continue;
    auto choice = state.icon_choice.find(i);
    int top = y1 + (i - m.top) * row_height;
    draw_row(s, row->second, choice == state.icon_choice.end() ? 0 : choice->second,
             Box{0, top, right, top + row_height - 1}, i == m.cursor);
  }
  // Safe only after the rows have copied their texts.
  free_made(phone.heap(), m);
  if (bar) {
    int height = y2 - y1 + 1;
    // The thumb is proportional, with a minimum of 4 pixels. Example: height 100, 5 rows fitting
    // and count 20 give a thumb of 25 and a top of y1 + 75*top/15.
    int thumb = std::max(height * fit / m.count, 4);
    int thumb_top = y1 + (height - thumb) * m.top / std::max(m.count - fit, 1);
    s.fill(s.width() - 3, y1, s.width() - 2, y2, kBackground);
    s.fill(s.width() - 3, thumb_top, s.width() - 2, thumb_top + thumb - 1, kScrollBar);
  }
  const int32_t* labels[3] = {};
  for (int position = 0; position < 3; ++position)
    if (const SOFTKEY_DESC* key = menu_soft_key(m, position)) labels[position] = &key->lgp_id;
  draw_soft_keys(s, labels);
}

}  // namespace sim
