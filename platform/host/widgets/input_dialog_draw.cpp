// How the input dialog lays out its items, scrolls and draws.
#include <algorithm>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "widgets/input_dialog.h"
#include "screen/fonts.h"
#include "screen/screen.h"
#include "screen/text_layout.h"
#include "text/wide.h"
#include "widgets/chrome.h"

namespace sim {

namespace {

using namespace chrome;

// Pen for the text of ECT_READ_ONLY items; every other item is written with kText.
const Rgba kReadOnlyText{0, 0, 128, 100};
const Rgba kFrameFocused{0, 64, 128, 100};
const Rgba kCursor{0, 0, 0, 100};

const int kInset = 2;  // an editable item's frame and the room inside it
const int kGap = 1;    // between items

// An item's text as drawn: CR starts a new line as LF does (one character for one, so that
// positions in the text stay positions in the drawing).
std::u16string shown_text(const EditItem& item) {
  std::u16string text = ws_text(&item.ws);
  std::replace(text.begin(), text.end(), u'\r', u'\n');
  return text;
}

// One item's place in the laid-out content. `top` ignores scrolling, and each TextLine's begin/end
// index into `glyphs`, which are parsed from shown_text.
struct ItemPlace {
  int top;     // in the items' content, from 0
  int height;
  int inset;   // of the text inside the item
  std::vector<TextItem> glyphs;
  std::vector<TextLine> lines;
};

// `area` is the description's rectangle clipped to the screen. `content_height` is the sum of the
// item heights plus one kGap between neighbours.
struct Layout {
  Box area;
  int line_height;
  int content_height;
  std::vector<ItemPlace> items;
};

Box items_area(const InputDialog& d, const Screen& screen) {
  const RECT& rc = d.desc().rc;
  return Box{rc.x, rc.y, rc.x2, rc.y2}.intersect(screen.bounds());
}

// Builds the whole layout afresh on every call, so it always follows the current texts and font.
// Entries are in list order from d.first, so d.focus indexes `items`. Example: line height 16 and
// an editable item of two lines gives a height of 2*16 + 2*2 = 36, so the next item's top is 37.
Layout lay_out(const InputDialog& d, const Screen& screen) {
  Layout layout;
  layout.area = items_area(d, screen);
  const FontFace& face = font_face(d.desc().font);
  layout.line_height = face.height;
  int top = 0;
  for (EditItem* item = d.first; item; item = item->next) {
    ItemPlace place;
    place.top = top;
    place.inset = item->editable() ? kInset : 0;
    place.glyphs = parse_text(shown_text(*item), face, false);
    // The room for text is the area less kSide on each side less the inset on each side. It is
    // kept at least 1 so break_lines always gets a positive width when the area is narrower than
    // its margins.
    int width = layout.area.width() - 2 * kSide - 2 * place.inset;
    place.lines = break_lines(place.glyphs, std::max(width, 1));
    place.height = int(place.lines.size()) * face.height + 2 * place.inset;
    top += place.height + kGap;
    layout.items.push_back(std::move(place));
  }
  // Subtracting kGap drops the gap counted after the last item. With no items, top is 0 and the
  // height is 0.
  layout.content_height = std::max(top - kGap, 0);
  return layout;
}

// Where the cursor stands: its line and its distance from the line's left end.
struct CursorSpot {
  int line;
  int x;
};

// Needs a focused item, and `place` must be that item's place. d.cursor counts characters of the
// text, so only the text before it is parsed, and the resulting item count is the cursor's index
// among place.glyphs.
CursorSpot cursor_spot(const InputDialog& d, const ItemPlace& place) {
  const FontFace& face = font_face(d.desc().font);
  std::u16string before = shown_text(*d.focused()).substr(0, size_t(d.cursor));
  size_t at = parse_text(before, face, false).size();
  // The last line that starts at or before the cursor; a word moved to the next line takes the
  // cursor with it.
  size_t line = 0;
  while (line + 1 < place.lines.size() && place.lines[line + 1].begin <= at) ++line;
  const TextLine& l = place.lines[line];
  int x = 0;
  // Adds glyph widths from the line's start up to the cursor, stopping at the line's end.
  for (size_t i = l.begin; i < std::min(at, l.end); ++i) x += place.glyphs[i].width;
  return CursorSpot{int(line), x};
}

// 0 when the content fits in the area.
int max_scroll(const Layout& layout) { return std::max(layout.content_height - layout.area.height(), 0); }

// The characters of one laid-out line, as a text DrawString takes.
std::u16string line_text(const ItemPlace& place, const TextLine& line) {
  std::u16string text;
  for (size_t i = line.begin; i < line.end; ++i) {
    const TextItem& t = place.glyphs[i];
    // Glyphs become their character again and pen items are written back as three characters;
    // other kinds of item are dropped.
    if (t.kind == TextItem::kGlyph) text.push_back(t.code);
    if (t.kind == TextItem::kPen)
      text += {char16_t(0xE006), char16_t(t.pen.r << 8 | t.pen.g), char16_t(t.pen.b << 8 | t.pen.a)};
  }
  return text;
}

// Draws nothing when the box lies wholly outside the clip.
void fill_inside(Screen& s, const Box& clip, Box box, Rgba colour) {
  box = box.intersect(clip);
  if (!box.empty()) s.fill(box.x1, box.y1, box.x2, box.y2, colour);
}

void draw_item(const InputDialog& d, int index, const EditItem& item, const ItemPlace& place, const Layout& layout,
               Screen& s) {
  const Box& area = layout.area;
  bool focused = index == d.focus;
  // The item's rectangle in screen coordinates, moved up by d.scroll. It may lie partly or wholly
  // outside the area.
  Box box{area.x1 + kSide, area.y1 + place.top - d.scroll, area.x2 - kSide, 0};
  box.y2 = box.y1 + place.height - 1;
  // An editable item gets a one-pixel frame, darker when focused, with the background inside. A
  // focused item that is not editable is filled with the highlight instead.
  if (item.editable()) {
    fill_inside(s, area, box, focused ? kFrameFocused : kFrame);
    fill_inside(s, area, Box{box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1}, kBackground);
  } else if (focused) {
    fill_inside(s, area, box, kHighlight);
  }
  Rgba pen = item.rec.type == ECT_READ_ONLY ? kReadOnlyText : kText;
  int font = d.desc().font;
  Box text{box.x1 + place.inset, box.y1 + place.inset, box.x2 - place.inset, box.y2 - place.inset};
  // When the text box lies wholly in the area, the whole text goes to draw_text in one call;
  // otherwise each line is drawn on its own.
  if (text.intersect(area) == text) {
    s.draw_text(shown_text(item), text.x1, text.y1, text.x2, text.y2, font, TEXT_ALIGNLEFT, pen, kNoBrush);
  } else {
    // Partly scrolled out: the lines that are wholly inside.
    for (size_t k = 0; k < place.lines.size(); ++k) {
      int y = text.y1 + int(k) * layout.line_height;
      // A line only partly inside the area is skipped, not clipped.
      if (y >= area.y1 && y + layout.line_height - 1 <= area.y2)
        s.draw_text(line_text(place, place.lines[k]), text.x1, y, text.x2, y + layout.line_height - 1, font,
                    TEXT_ALIGNLEFT, pen, kNoBrush);
    }
  }
  if (focused && item.editable()) {
    CursorSpot spot = cursor_spot(d, place);
    // Capped at the text box's right edge, so the one-pixel-wide cursor stays inside the frame.
    int x = std::min(text.x1 + spot.x, text.x2);
    int y = text.y1 + spot.line * layout.line_height;
    fill_inside(s, area, Box{x, y, x, y + layout.line_height - 1}, kCursor);
  }
}

}  // namespace

// Moves the scroll so the focused item is in view. For an editable item only the cursor's line
// counts; for others the whole item does. The bottom is checked before the top, so when the target
// is taller than the area its top wins. Example: area height 100, scroll 0 and a line spanning 120
// to 136 give a scroll of 36.
void scroll_to_focus(InputDialog& d, const Screen& screen) {
  Layout layout = lay_out(d, screen);
  if (const EditItem* item = d.focused()) {
    const ItemPlace& place = layout.items[size_t(d.focus)];
    int top = place.top, bottom = place.top + place.height;
    if (item->editable()) {
      top += place.inset + cursor_spot(d, place).line * layout.line_height;
      bottom = top + layout.line_height;
    }
    if (bottom > d.scroll + layout.area.height()) d.scroll = bottom - layout.area.height();
    if (top < d.scroll) d.scroll = top;
  }
  // The clamp also covers having no focus and content shorter than the area.
  d.scroll = std::clamp(d.scroll, 0, max_scroll(layout));
}

// A negative step scrolls up to the top of the last item that starts above the view. Any other
// step scrolls down until the first item whose bottom is below the view ends at the area's bottom.
// When no item qualifies, the scroll only gets clamped.
void scroll_to_next(InputDialog& d, const Screen& screen, int step) {
  Layout layout = lay_out(d, screen);
  int height = layout.area.height();
  if (step < 0) {
    for (auto it = layout.items.rbegin(); it != layout.items.rend(); ++it)
      if (it->top < d.scroll) {
        d.scroll = it->top;
        break;
      }
  } else {
    for (const ItemPlace& place : layout.items)
      if (place.top + place.height > d.scroll + height) {
        d.scroll = place.top + place.height - height;
        break;
      }
  }
  d.scroll = std::clamp(d.scroll, 0, max_scroll(layout));
}

void draw_input_dialog(InputDialog& d, Screen& s) {
  s.fill(d.canvas.x, d.canvas.y, d.canvas.x2, d.canvas.y2, kBackground);
  if (d.header) draw_header(s, *d.header);
  Layout layout = lay_out(d, s);
  int index = 0;
  // `index` counts along the same list lay_out walked, so it matches both layout.items and
  // d.focus.
  for (EditItem* item = d.first; item; item = item->next, ++index)
    draw_item(d, index, *item, layout.items[size_t(index)], layout, s);
  const SOFTKEY_DESC* keys[3] = {d.soft_key(0), d.soft_key(1), d.soft_key(2)};
  const int32_t* labels[3] = {};
  // Positions without a soft key keep a null label.
  for (int position = 0; position < 3; ++position)
    if (keys[position]) labels[position] = &keys[position]->lgp_id;
  draw_soft_keys(s, labels);
}

}  // namespace sim
