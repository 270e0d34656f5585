// The phone's bitmap fonts: glyph tables generated at build time from the font files named in
// font_table.def (tools/fontgen).
#pragma once

#include <cstdint>

namespace sim {

struct Glyph {
  char16_t code;
  uint8_t advance;  // cell width, at most 16
  uint32_t rows;    // index of the glyph's first row in FontFace::rows
};

struct FontFace {
  const char* file;
  uint8_t height;  // line height: every glyph cell has this many rows
  uint8_t ascent;  // rows above the baseline
  const Glyph* glyphs;  // sorted by code
  uint16_t glyph_count;
  const uint16_t* rows;  // `height` rows per glyph; bit 15 is the leftmost pixel
  uint16_t fallback;     // index of the glyph drawn for characters the font lacks
};

extern const FontFace kFontFaces[];
extern const int kFontFaceCount;

const int kDefaultFont = 7;

// Unknown numbers give font kDefaultFont.
const FontFace& font_face(int number);
// The font's fallback glyph when it has none for `code`.
const Glyph& find_glyph(const FontFace& face, char16_t code);
inline const uint16_t* glyph_rows(const FontFace& face, const Glyph& glyph) { return face.rows + glyph.rows; }

}  // namespace sim
