// DrawString: fill the box, lay the text out in it and paint it clipped to the box and screen.
#include <climits>
#include <utility>

#include <firmware/constants.h>

#include "fonts.h"
#include "images/builtin_pictures.h"
#include "screen.h"
#include "text_layout.h"

namespace sim {

namespace {

// Paints one line of a text into `clip`: glyphs, pictograms and underline in their pens and,
// with an outline colour, a one-pixel ring around them. The pixels are first gathered in a
// mask (one pixel wider all round than the clipped line) so that the ring goes around the
// ink and not over it. Returns whether anything visible was painted.
class LinePainter {
 public:
  LinePainter(Screen& screen, const FontFace& face, const Box& clip, bool underline, const Rgba* outline)
      : screen_(screen), face_(face), clip_(clip), underline_(underline), outline_(outline) {}

  // The mask starts one pixel left of and above the visible part of the line, so the outline ring
  // fits. With left 10, clip 0..100 and width 30, origin_x_ is 9 and mask_width_ is 32. `pen` is
  // passed by reference so that escapes carry over to later lines.
  bool paint(const std::vector<TextItem>& items, const TextLine& line, int left, int top, Rgba& pen) {
    origin_x_ = std::max(left, clip_.x1) - 1;
    origin_y_ = top - 1;
    // The width is zero when the line lies wholly outside the clip horizontally.
    mask_width_ = std::max(0, std::min(left + line.width, clip_.x2 + 1) - origin_x_ + 1);
    mask_.assign(size_t(mask_width_) * (face_.height + 2), -1);
    pens_.clear();
    pictures_.clear();
    int x = left;
    bool pen_recorded = false;
    // A new pens_ entry is added only after a pen change, so each mask value indexes the pen its
    // item was drawn with.
    for (size_t i = line.begin; i < line.end; ++i) {
      const TextItem& item = items[i];
      if (item.kind == TextItem::kPen) {
        pen = item.pen;
        pen_recorded = false;
        continue;
      }
      if (item.kind == TextItem::kPicture) {
        pictures_.push_back({x, item.code});
      } else if (x + item.width > origin_x_ && x <= origin_x_ + mask_width_ - 1 && item.width > 0) {
        if (!pen_recorded) {
          pens_.push_back(pen);
          pen_recorded = true;
        }
        mark_item(item, x, int16_t(pens_.size() - 1));
      }
      x += item.width;
    }
    // The bitwise | makes both painting passes run.
    return paint_mask() | paint_pictures(top);
  }

 private:
  void mark(int x, int y, int16_t pen) {
    int mx = x - origin_x_, my = y - origin_y_;
    // Marks falling outside the mask columns are dropped.
    if (mx >= 0 && mx < mask_width_) mask_[size_t(my) * mask_width_ + mx] = pen;
  }

  void mark_item(const TextItem& item, int x, int16_t pen) {
    int top = origin_y_ + 1;
    if (item.kind == TextItem::kGlyph) {
      const uint16_t* rows = glyph_rows(face_, find_glyph(face_, item.code));
      for (int y = 0; y < face_.height; ++y)
        for (int c = 0; c < item.width; ++c)
          if (rows[y] & (0x8000 >> c)) mark(x + c, top + y, pen);
    } else {
      // A pictogram: a block of a digit's size.
      for (int y = 1; y < face_.ascent; ++y)
        for (int c = 0; c < item.width - 1; ++c) mark(x + c, top + y, pen);
    }
    if (underline_) {
      // The underline sits one row below the ascent but never below the face's last row.
      int row = std::min(face_.ascent + 1, face_.height - 1);
      for (int c = 0; c < item.width; ++c) mark(x + c, top + row, pen);
    }
  }

  bool inked(int mx, int my) const {
    return mx >= 0 && my >= 0 && mx < mask_width_ && my < face_.height + 2 && mask_[size_t(my) * mask_width_ + mx] >= 0;
  }

  bool put(int mx, int my, Rgba c) {
    int x = origin_x_ + mx, y = origin_y_ + my;
    // Pixels outside the clip and transparent colours count as not painted.
    if (x < clip_.x1 || x > clip_.x2 || y < clip_.y1 || y > clip_.y2 || c.a == 0) return false;
    screen_.plot(x, y, c);
    return true;
  }

  bool paint_mask() {
    bool painted = false;
    for (int my = 0; my < face_.height + 2; ++my)
      for (int mx = 0; mx < mask_width_; ++mx) {
        if (inked(mx, my)) {
          painted |= put(mx, my, pens_[size_t(mask_[size_t(my) * mask_width_ + mx])]);
        } else if (outline_ && touches_ink(mx, my)) {
          painted |= put(mx, my, *outline_);
        }
      }
    return painted;
  }

  // Pictures over the ink, centred on the line and kept within it.
  bool paint_pictures(int top) {
    Box line = clip_.intersect(Box{clip_.x1, top, clip_.x2, top + face_.height - 1});
    bool painted = false;
    for (const auto& [x, number] : pictures_) {
      const Picture& pic = *builtin_picture(number);
      Box area = line.intersect(Box{x, top, x + pic.width - 1, top + face_.height - 1});
      if (area.empty()) continue;
      // Pictures are centred vertically: a picture 10 high in a face 16 high starts 3 rows down,
      // clipped to the line band.
      draw_picture(screen_, pic, x, top + (face_.height - pic.height) / 2, line);
      painted = true;
    }
    return painted;
  }

  bool touches_ink(int mx, int my) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (inked(mx + dx, my + dy)) return true;
    return false;
  }

  Screen& screen_;
  const FontFace& face_;
  Box clip_;
  bool underline_;
  const Rgba* outline_;
  int origin_x_ = 0, origin_y_ = 0, mask_width_ = 0;
  std::vector<int16_t> mask_;  // index into pens_, -1 where no ink
  std::vector<Rgba> pens_;
  std::vector<std::pair<int, int>> pictures_;  // left edge and picture number
};

// A line at least as wide as the box starts at its left edge; a 40-pixel line centred in a
// 100-pixel box starts at x1 + 30.
int line_left(const Box& box, int line_width, int attr) {
  int room = box.width() - line_width;
  if (room <= 0) return box.x1;
  if (attr & TEXT_ALIGNMIDDLE) return box.x1 + room / 2;
  if (attr & TEXT_ALIGNRIGHT) return box.x1 + room;
  return box.x1;
}

}  // namespace

void Screen::draw_text(std::u16string_view text, int x1, int y1, int x2, int y2, int font, int attr, Rgba pen,
                       Rgba brush) {
  paint_text(text, Box{x1, y1, x2, y2}, true, 0, font, attr, pen, brush);
}

void Screen::draw_scroll_text(std::u16string_view text, int x1, int y1, int x2, int y2, int shift, int font,
                              int attr, Rgba pen, Rgba brush) {
  paint_text(text, Box{x1, y1, x2, y2}, false, shift, font, attr, pen, brush);
}

void Screen::paint_text(std::u16string_view text, Box box, bool wrap, int shift, int font, int attr, Rgba pen,
                        Rgba brush) {
  box = Box{clamp_coord(box.x1), clamp_coord(box.y1), clamp_coord(box.x2), clamp_coord(box.y2)};
  // A negative shift is treated as 0.
  shift = std::clamp(shift, 0, 1 << 29);
  if (box.empty()) return;
  if (attr & (TEXT_INVERT | TEXT_INVERT2)) std::swap(pen, brush);
  bool outline = attr & TEXT_OUTLINE;
  // Without outline the brush fills the whole box first. When it is opaque, fill() drops older
  // records beneath it; this happens before this text is recorded, so the new text is not lost.
  if (!outline) fill(box.x1, box.y1, box.x2, box.y2, brush);
  Box clip = box.intersect(bounds());
  if (clip.empty()) return;

  const FontFace& face = font_face(font);
  std::vector<TextItem> items = parse_text(text, face, attr & TEXT_PASSWORD);
  // Scroll text is never wrapped.
  std::vector<TextLine> lines = break_lines(items, wrap ? box.width() : INT_MAX);
  // The outline uses the brush, after any inversion swap, and only when the brush is not
  // transparent.
  LinePainter painter(*this, face, clip, attr & TEXT_UNDERLINE, outline && brush.a ? &brush : nullptr);
  size_t first = lines.size(), last = 0;
  // Where the painted lines lie: what must be painted over for the text to be hidden.
  Box ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (size_t k = 0; k < lines.size(); ++k) {
    int top = box.y1 + int(k) * face.height;
    if (top > clip.y2) break;
    const TextLine& line = lines[k];
    // Lines above the clip are not painted, but their pen escapes still apply so that later lines
    // keep the right colour.
    if (top + face.height <= clip.y1) {
      for (size_t i = line.begin; i < line.end; ++i)
        if (items[i].kind == TextItem::kPen) pen = items[i].pen;
      continue;
    }
    int left = line_left(box, line.width, attr) - shift;
    if (painter.paint(items, line, left, top, pen)) {
      first = std::min(first, k);
      last = k;
      // The ink box covers every painted line; max with 1 keeps it at least one pixel wide.
      ink = Box{std::min(ink.x1, left), std::min(ink.y1, top), std::max(ink.x2, left + std::max(line.width, 1) - 1),
                std::max(ink.y2, top + face.height - 1)};
    }
  }
  // A record is kept only when something was painted, and its text spans from the first painted
  // line to the last.
  if (first < lines.size()) record_text(ink.intersect(clip), plain_text(items, lines[first].begin, lines[last].end));
}

int Screen::font_height(int font) const { return font_face(font).height; }

int Screen::text_width(std::u16string_view text, int font) const {
  std::vector<TextItem> items = parse_text(text, font_face(font), false);
  int widest = 0;
  for (const TextLine& line : break_lines(items, INT_MAX)) widest = std::max(widest, line.width);
  return widest;
}

int Screen::symbol_width(char16_t c, int font) const {
  std::vector<TextItem> items = parse_text(std::u16string_view(&c, 1), font_face(font), false);
  // A unit that yields no item, such as a control character or a lone escape, has width 0.
  return items.empty() ? 0 : items[0].width;
}

}  // namespace sim
