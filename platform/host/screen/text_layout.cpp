/*
 * Turns firmware UTF-16 text into layout items and lines. parse_text reads each unit into a glyph,
 * picture, pen change or line break with its advance width from the font face, and drops
 * formatting codes, control characters and other private-use characters. break_lines then wraps
 * those items greedily into [begin, end) ranges with their widths, and plain_text turns a range of
 * the same item vector back into readable UTF-8.
 */
#include "text_layout.h"

#include "images/builtin_pictures.h"
#include "text/codepage.h"

namespace sim {

namespace {

const char16_t kPenEscape = 0xE006;
const char16_t kFirstPictogram = 0xE100, kLastPictogram = 0xE104;
const char16_t kFirstPrivate = 0xE000, kLastPrivate = 0xF8FF;

bool is_space(const TextItem& item) { return item.kind == TextItem::kGlyph && item.code == u' '; }

}  // namespace

std::vector<TextItem> parse_text(std::u16string_view text, const FontFace& face, bool password) {
  std::vector<TextItem> items;
  int star = find_glyph(face, u'*').advance;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == kPenEscape) {
      // A pen escape needs both of its following units; when fewer remain, parsing stops and they
      // are dropped.
      if (i + 2 >= text.size()) break;
      char16_t rg = text[i + 1], ba = text[i + 2];
      // Each unit packs two colour bytes, high byte first: 0xFF80 gives red 255 and green 128.
      items.push_back({TextItem::kPen, 0, 0, Rgba{uint8_t(rg >> 8), uint8_t(rg), uint8_t(ba >> 8), uint8_t(ba)}});
      i += 2;
    } else if (c == kFormatCode) {
      // When the format code is the last unit, skipping ahead simply ends the loop.
      ++i;  // the code's unit: no character either
    } else if (c == u'\n') {
      items.push_back({TextItem::kBreak, 0, 0, {}});
    } else if (int picture = pictogram_picture(c); picture >= 0 && !password) {
      items.push_back({TextItem::kPicture, char16_t(picture), builtin_picture(picture)->width + 1, {}});
    } else if (picture >= 0) {
      items.push_back({TextItem::kGlyph, u'*', star, {}});
    } else if (c < 0x20 || (c >= kFirstPrivate && c <= kLastPrivate && (c < kFirstPictogram || c > kLastPictogram))) {
      continue;
    } else if (password) {
      items.push_back({TextItem::kGlyph, u'*', star, {}});
    } else if (c >= kFirstPictogram) {
      items.push_back({TextItem::kPictogram, c, find_glyph(face, u'0').advance, {}});
    } else {
      items.push_back({TextItem::kGlyph, c, find_glyph(face, c).advance, {}});
    }
  }
  return items;
}

std::vector<TextLine> break_lines(const std::vector<TextItem>& items, int max_width) {
  std::vector<TextLine> lines;
  size_t begin = 0;
  int width = 0;
  size_t space = 0;  // the last space of the line, when have_space
  bool have_space = false;
  int before_space = 0, after_space = 0;  // line widths up to and past that space
  // Ending a line also forgets the remembered space, so a later overflow cannot break back into
  // the previous line.
  auto end_line = [&](size_t end, int line_width, size_t next) {
    lines.push_back({begin, end, line_width});
    begin = next;
    have_space = false;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const TextItem& item = items[i];
    if (item.kind == TextItem::kBreak) {
      end_line(i, width, i + 1);
      width = 0;
      continue;
    }
    // Wrapping only happens once the line already has width, so a single item wider than max_width
    // still gets a line to itself.
    if (width > 0 && width + item.width > max_width) {
      // A space that would overflow ends the line and is dropped.
      if (is_space(item)) {
        end_line(i, width, i + 1);
        width = 0;
        continue;
      }
      if (have_space) {
        // The items after the space move to the next line. With widths of 5, max 22 and "ab cd",
        // width is 20 when d arrives; after_space is 15, so "ab" ends at 10 and the new line
        // starts with c at width 5, after which d fits.
        width -= after_space;
        end_line(space, before_space, space + 1);
      }
      // If the line is still too wide, because there was no space or the word after it is too
      // long, the line breaks before this item.
      if (width > 0 && width + item.width > max_width) {
        end_line(i, width, i);
        width = 0;
      }
    }
    if (is_space(item)) {
      have_space = true;
      space = i;
      before_space = width;
      after_space = width + item.width;
    }
    width += item.width;
  }
  // The last line is always pushed, so empty input gives one empty line and a trailing '\n' gives
  // an empty last line.
  lines.push_back({begin, items.size(), width});
  return lines;
}

std::string plain_text(const std::vector<TextItem>& items, size_t begin, size_t end) {
  std::u16string text;
  for (size_t i = begin; i < end; ++i) {
    // Pen changes and pictures add nothing to the plain text.
    if (items[i].kind == TextItem::kGlyph) text.push_back(items[i].code);
    if (items[i].kind == TextItem::kBreak) text.push_back(u' ');
  }
  return utf8_from_utf16(text);
}

}  // namespace sim
