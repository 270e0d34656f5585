/*
 * Looks up font faces by number and glyphs by code, using a binary search over each face's
 * code-sorted glyph table and falling back to the face's fallback glyph.
 */
#include "fonts.h"

#include <algorithm>

namespace sim {

const FontFace& font_face(int number) {
  return kFontFaces[number >= 0 && number < kFontFaceCount ? number : kDefaultFont];
}

const Glyph& find_glyph(const FontFace& face, char16_t code) {
  const Glyph* end = face.glyphs + face.glyph_count;
  const Glyph* g = std::lower_bound(face.glyphs, end, code, [](const Glyph& a, char16_t c) { return a.code < c; });
  return g != end && g->code == code ? *g : face.glyphs[face.fallback];
}

}  // namespace sim
