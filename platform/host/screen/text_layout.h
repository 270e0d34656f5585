// How a firmware text lays out: its characters, colour escapes and pictograms as items, and the
// lines they fall into.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fonts.h"
#include "screen.h"

namespace sim {

constexpr char16_t kFormatCode = 0xE008;

struct TextItem {
  enum Kind : uint8_t { kGlyph, kPicture, kPen, kBreak };
  Kind kind;
  char16_t code;  // kGlyph: the character drawn; kPicture: the built-in picture's number
  int width;
  Rgba pen;  // kPen: the new pen
};

// U+E006 R*256+G B*256+A switches the pen; U+E008 and the unit after it are a formatting code
// (the task list puts it before a daemon's name): nothing drawn, no room taken; the characters of
// pictogram_picture()
// (images/builtin_pictures.h) are their pictures, one pixel wider than the picture, centred on
// the line; other private-use characters and control characters except '\n' take no room and
// draw nothing.
// With `password` every character and pictogram becomes '*'.
std::vector<TextItem> parse_text(std::u16string_view text, const FontFace& face, bool password);

struct TextLine {
  size_t begin, end;  // items
  int width;
};

// Breaks at '\n' and, where a line would be wider than max_width, after the last word that fits
// (the space there is dropped) or, in a word wider than the line, before the character that
// does not fit.
std::vector<TextLine> break_lines(const std::vector<TextItem>& items, int max_width);

// The characters of items [begin, end) as UTF-8, line breaks as spaces.
std::string plain_text(const std::vector<TextItem>& items, size_t begin, size_t end);

}  // namespace sim
