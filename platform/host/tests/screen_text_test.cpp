// Text on the screen: fonts, code page 1251, line breaking, alignment, attributes, scrolling.
#include <cstring>
#include <set>

#include <firmware/constants.h>

#include "screen/fonts.h"
#include "screen/text_layout.h"
#include "screen_fixture.h"

namespace {

using namespace screentest;

// The tests compare a service's output pixel for pixel with Screen::draw_text on a second screen,
// so they check how the service passes its arguments rather than the glyph shapes.
class ScreenText : public ScreenTest {
 protected:
  // The same drawing on a fresh white screen of the phone's size.
  sim::Screen reference() {
    // The same size as the phone's screen, so pixels() of the two compare as equal vectors.
    sim::Screen s(screen().width(), screen().height());
    s.fill(0, 0, s.width() - 1, s.height() - 1, kWhite);
    return s;
  }
  void draw(const std::u16string& text, sim::Box b, int font, int attr, sim::Rgba pen = kBlack,
            sim::Rgba brush = kClear) {
    // wide() keeps the string and frees it at TearDown, so no test frees its own strings.
    svc_DrawString(wide(text), b.x1, b.y1, b.x2, b.y2, font, attr, Colour(pen), Colour(brush));
  }
};

// Each byte 0x20..0xFF must find a glyph whose code is that character, not the fallback, in every
// font.
TEST(ScreenFonts, EveryFontHasItsOwnGlyphForEveryCodePage1251Character) {
  for (int font = 0; font < sim::kFontFaceCount; ++font) {
    const sim::FontFace& face = sim::font_face(font);
    for (int b = 0x20; b <= 0xFF; ++b) {
      // 0x7F and 0x98 are skipped: code page 1251 has no printable character there.
      if (b == 0x7F || b == 0x98) continue;
      char16_t u = sim::cp1251_to_unicode(uint8_t(b));
      EXPECT_EQ(sim::find_glyph(face, u).code, u) << "font " << font << " byte " << b;
    }
  }
}

TEST(ScreenFonts, SizesSuitTheSmallScreenAndUnknownNumbersFallBackToTheListFont) {
  sim::Screen s(132, 176);
  // Font 0 is at least 15 pixels high and font 7 at most 12. Heights never grow with the font
  // number.
  EXPECT_GE(s.font_height(0), 15);
  EXPECT_LE(s.font_height(7), 12);  // list rows are 13 pixels apart in 12-pixel boxes
  for (int font = 1; font < sim::kFontFaceCount; ++font) EXPECT_LE(s.font_height(font), s.font_height(font - 1));
  // Unknown numbers return the very same face object as kDefaultFont.
  for (int unknown : {-1, sim::kFontFaceCount, 1000})
    EXPECT_EQ(&sim::font_face(unknown), &sim::font_face(sim::kDefaultFont));
}

TEST_F(ScreenText, CodePage1251TextDrawsAsCyrillic) {
  WSHDR* ws = wide(u"", 32);
  // svc_str_2ws converts code page 1251 bytes to Unicode before drawing.
  svc_str_2ws(ws, "\xC6\xF3\xEA \xB9\x88", 32);  // "Жук №€" in code page 1251
  svc_DrawString(ws, 2, 2, 129, 40, 0, 0, Colour(kBlack), Colour(kClear));

  sim::Screen expected = reference();
  expected.draw_text(u"Жук №€", 2, 2, 129, 40, 0, 0, kBlack, kClear);
  EXPECT_EQ(screen().pixels(), expected.pixels());
  EXPECT_EQ(screen().visible_texts(), std::vector<std::string>{"Жук №€"});

  const sim::FontFace& face = sim::font_face(0);
  const uint16_t* zhe = sim::glyph_rows(face, sim::find_glyph(face, u'Ж'));
  const uint16_t* fallback = sim::glyph_rows(face, face.glyphs[face.fallback]);
  // Ж's rows differ from the fallback's, so the pixel match above cannot be two fallback drawings
  // agreeing.
  EXPECT_NE(std::memcmp(zhe, fallback, face.height * sizeof(uint16_t)), 0);
  EXPECT_FALSE(ink().empty());
}

// A line's room is chars × the advance of 'a' in font 7. A break at a space drops the space ("aaa
// bbb" in 6 gives "aaa|bbb"). A word longer than the room is cut at the room ("abcdefgh" in 3
// gives "abc|def|gh"). A blank line is kept, and empty text gives no lines.
TEST(ScreenLayout, BreaksAtNewlinesAndAfterTheLastWordThatFits) {
  struct Case {
    std::u16string text;
    int chars;  // the line's room in characters of font 7
    std::string lines;
  } cases[] = {
      {u"aaa bbb", 7, "aaa bbb"},
      {u"aaa bbb", 6, "aaa|bbb"},
      {u"one two three", 9, "one two|three"},
      {u"abcdefgh", 3, "abc|def|gh"},
      {u"a bbbbbb", 4, "a|bbbb|bb"},
      {u"a\nb\n\nc", 20, "a|b||c"},
      {u"\uE006\xFF00\x0064xx yy", 2, "xx|yy"},  // a colour escape takes no room
      {u"", 5, ""},
  };
  const sim::FontFace& face = sim::font_face(7);
  int advance = sim::find_glyph(face, u'a').advance;
  for (const Case& c : cases) {
    auto items = sim::parse_text(c.text, face, false);
    std::string got;
    for (const sim::TextLine& line : sim::break_lines(items, c.chars * advance)) {
      // Every line but the first starts past 0, so "|" goes only between lines.
      if (line.begin > 0) got += "|";
      got += sim::plain_text(items, line.begin, line.end);
    }
    EXPECT_EQ(got, c.lines) << sim::utf8_from_utf16(c.text);
  }
}

TEST_F(ScreenText, AlignsEveryLineInTheBox) {
  const sim::Box box{10, 10, 69, 60};  // 60 pixels wide
  // w and h are font 7's character width and line height, from the screen's own measures.
  int w = screen().text_width(u"a", 7), h = screen().font_height(7);
  struct Case {
    int attr;
    int first_left, second_left;  // of "ab" and "cdef"
  } cases[] = {
      {0, 10, 10},
      {TEXT_ALIGNLEFT, 10, 10},
      {TEXT_ALIGNMIDDLE, 10 + (60 - 2 * w) / 2, 10 + (60 - 4 * w) / 2},
      {TEXT_ALIGNRIGHT, 70 - 2 * w, 70 - 4 * w},
  };
  for (const Case& c : cases) {
    clear();
    draw(u"ab\ncdef", box, 7, c.attr);
    sim::Screen expected = reference();
    expected.draw_text(u"ab", c.first_left, 10, 69, 60, 7, 0, kBlack, kClear);
    // The second line sits one font height below the first.
    expected.draw_text(u"cdef", c.second_left, 10 + h, 69, 60, 7, 0, kBlack, kClear);
    EXPECT_EQ(screen().pixels(), expected.pixels()) << "attr " << c.attr;
  }
}

TEST_F(ScreenText, ClipsToTheBoxAndFillsItWithTheBrush) {
  draw(u"a long text that wraps and runs past the bottom of its box", {20, 20, 50, 25}, 7, 0, kBlack, kRed);
  // Text that wraps past the bottom stays within the box, and nothing is drawn outside it.
  EXPECT_EQ(ink(), (sim::Box{20, 20, 50, 25}));
  EXPECT_GT(count(px(kBlack)), 0);
  // The box is 31 × 6 = 186 pixels, and every one is either brush or glyph.
  EXPECT_EQ(count(px(kRed)) + count(px(kBlack)), 31 * 6);

  clear();
  draw(u"WWW", {20, 20, 22, 40}, 0, 0);  // each glyph wider than the box
  sim::Box b = ink();
  EXPECT_FALSE(b.empty());
  // A glyph wider than the box is clipped, not left out.
  EXPECT_TRUE(b.x1 >= 20 && b.x2 <= 22 && b.y1 >= 20 && b.y2 <= 40);
}

// A null pen or brush is none: what the other draws, alone; with neither, nothing.
TEST_F(ScreenText, ANullPenOrBrushDrawsNothingOfItsOwn) {
  struct Case {
    bool pen, brush;
  } cases[] = {{false, true}, {true, false}, {false, false}};
  const Colour pen(kBlack), brush(kRed);
  for (const Case& c : cases) {
    clear();
    svc_DrawString(wide(u"ab"), 10, 10, 50, 30, 7, 0, c.pen ? static_cast<const char*>(pen) : nullptr,
                   c.brush ? static_cast<const char*>(brush) : nullptr);
    sim::Screen expected = reference();
    // A null colour corresponds to kClear in the reference drawing.
    expected.draw_text(u"ab", 10, 10, 50, 30, 7, 0, c.pen ? kBlack : kClear, c.brush ? kRed : kClear);
    EXPECT_EQ(screen().pixels(), expected.pixels()) << c.pen << c.brush;
    EXPECT_EQ(count(px(kBlack)) > 0, c.pen);
    EXPECT_EQ(count(px(kRed)) > 0, c.brush);
  }
}

TEST_F(ScreenText, InvertSwapsPenAndBrush) {
  for (int attr : {TEXT_INVERT, TEXT_INVERT2}) {
    clear();
    draw(u"ab", {0, 0, 40, 15}, 7, attr, kBlack, kRed);
    sim::Screen expected = reference();
    // Both attributes draw with the brush as pen and the pen as brush.
    expected.draw_text(u"ab", 0, 0, 40, 15, 7, 0, kRed, kBlack);
    EXPECT_EQ(screen().pixels(), expected.pixels()) << attr;
  }
}

TEST_F(ScreenText, PasswordDrawsEveryCharacterAsAStar) {
  // Each of the four characters, including the space and U+E100, becomes '*', both on screen and
  // in the visible text.
  draw(u"a b\uE100", {0, 0, 60, 15}, 7, TEXT_PASSWORD);
  sim::Screen expected = reference();
  expected.draw_text(u"****", 0, 0, 60, 15, 7, 0, kBlack, kClear);
  EXPECT_EQ(screen().pixels(), expected.pixels());
  EXPECT_EQ(screen().visible_texts(), std::vector<std::string>{"****"});
}

TEST_F(ScreenText, OutlineRingsTheGlyphsInTheBrushWithoutFillingTheBox) {
  draw(u"W", {10, 10, 60, 40}, 0, TEXT_OUTLINE, kBlack, kRed);
  sim::Screen plain = reference();
  plain.draw_text(u"W", 10, 10, 60, 40, 0, 0, kBlack, kClear);
  int ring = 0;
  for (int y = 0; y < screen().height(); ++y)
    for (int x = 0; x < screen().width(); ++x) {
      uint16_t p = screen().pixel(x, y);
      bool black = plain.pixel(x, y) == px(kBlack);
      // Black pixels are exactly those of the plain drawing, so the outline never covers the
      // glyph.
      EXPECT_EQ(p == px(kBlack), black) << x << "," << y;
      if (p != px(kRed)) continue;
      ++ring;
      bool next_to_glyph = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) next_to_glyph |= plain.pixel(x + dx, y + dy) == px(kBlack);
      // Every red pixel touches a black one within its 3×3 neighbourhood.
      EXPECT_TRUE(next_to_glyph) << x << "," << y;
    }
  EXPECT_GT(ring, 0);
  // A box corner far from the glyph stays white, so the brush did not fill the box.
  EXPECT_EQ(screen().pixel(59, 39), px(kWhite));
}

TEST_F(ScreenText, UnderlineRunsUnderTheWholeText) {
  const sim::FontFace& face = sim::font_face(7);
  draw(u"a b", {0, 0, 100, 20}, 7, TEXT_UNDERLINE);
  int row = face.ascent + 1, width = screen().text_width(u"a b", 7);
  // The underline row, one below the ascent, is black exactly for x within the width of "a b",
  // including the space, and nowhere beyond it.
  for (int x = 0; x < 100; ++x) EXPECT_EQ(screen().pixel(x, row) == px(kBlack), x < width) << x;
}

TEST_F(ScreenText, ColourEscapeSwitchesThePen) {
  int w = screen().text_width(u"H", 7);
  // U+E006 with its two following units switches the pen to red for the second H and draws nothing
  // itself.
  draw(u"H\uE006\xFF00\x0064H", {0, 0, 100, 20}, 7, 0);
  auto colours_in = [&](int x1, int x2) {
    std::set<uint16_t> seen;
    for (int y = 0; y < 20; ++y)
      for (int x = x1; x <= x2; ++x) seen.insert(screen().pixel(x, y));
    return seen;
  };
  EXPECT_EQ(colours_in(0, w - 1), (std::set<uint16_t>{px(kWhite), px(kBlack)}));
  EXPECT_EQ(colours_in(w, 2 * w - 1), (std::set<uint16_t>{px(kWhite), px(kRed)}));
  // The escape leaves no character in the visible text.
  EXPECT_EQ(screen().visible_texts(), std::vector<std::string>{"HH"});
}

TEST_F(ScreenText, WidthsLeaveOutEscapesAndGivePictogramsTheirPicturesRoom) {
  int digit = svc_GetSymbolWidth('0', 7);
  // A pictogram is as wide as its picture plus one pixel.
  int pictogram = svc_GetImgWidth(svc_GetPicNByUnicodeSymbol(0xE101)) + 1;
  EXPECT_EQ(svc_GetSymbolWidth(0xE101, 7), pictogram);
  EXPECT_EQ(svc_GetSymbolWidth(0xE006, 7), 0);
  EXPECT_EQ(svc_GetSymbolWidth(0xE200, 7), 0);
  // U+E006 and its two units, and U+E555, add nothing; a and b are as wide as a digit in font 7.
  EXPECT_EQ(svc_Get_WS_width(wide(u"ab\uE006\xFF00\x0064\uE101\uE555"), 7), 2 * digit + pictogram);
  // The width measured for "abc\nd" equals that of "abc".
  EXPECT_EQ(svc_Get_WS_width(wide(u"abc\nd"), 0), 3 * svc_GetSymbolWidth('a', 0));
  // A formatting code and its unit, even a printable one, take no room and draw nothing.
  EXPECT_EQ(svc_Get_WS_width(wide(u"\uE008Wab"), 7), svc_Get_WS_width(wide(u"ab"), 7));
  draw(u"\uE008\u0002Daemon", {0, 0, 131, 20}, 7, TEXT_ALIGNLEFT);
  EXPECT_EQ(screen().visible_texts(), std::vector<std::string>{"Daemon"});
  EXPECT_EQ(svc_GetFontYSIZE(0), screen().font_height(0));
}

// Offsets 0 and 1 draw unshifted, while offset 4 moves the text 3 pixels left. The reference's
// right edge of 1000 keeps it on one line.
TEST_F(ScreenText, ScrollStringKeepsOneLineAndMovesItLeft) {
  const sim::Box box{10, 10, 40, 40};
  const std::u16string text = u"scrolling text";
  for (int offset : {0, 1, 4}) {
    clear();
    svc_DrawScrollString(wide(text), box.x1, box.y1, box.x2, box.y2, offset, 7, 0, Colour(kBlack), Colour(kClear));
    int shift = offset > 1 ? offset - 1 : 0;
    sim::Screen expected = reference();
    expected.draw_text(text, box.x1 - shift, box.y1, 1000, box.y2, 7, 0, kBlack, kClear);
    for (int y = 0; y < screen().height(); ++y)
      for (int x = 0; x < screen().width(); ++x) {
        bool inside = x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2;
        // The text is clipped to the box: every pixel outside it stays white.
        ASSERT_EQ(screen().pixel(x, y), inside ? expected.pixel(x, y) : px(kWhite)) << offset << ": " << x << "," << y;
      }
  }
}

}  // namespace
