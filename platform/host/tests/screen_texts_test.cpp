// The record of texts on the screen (the runner's "texts"): what is recorded, when it is dropped.
#include <functional>

#include <firmware/constants.h>

#include "screen_fixture.h"

namespace {

using namespace screentest;
using Texts = std::vector<std::string>;

class ScreenTexts : public ScreenTest {
 protected:
  // Draws with a fixed 7 and passes the box corners as x1, y1, x2, y2. The default brush kClear
  // puts no background behind the text. The covering cases below rely on that, because only
  // brushed text hides what lies beneath it.
  void draw(const std::u16string& text, sim::Box b, int attr = 0, sim::Rgba pen = kBlack, sim::Rgba brush = kClear) {
    svc_DrawString(wide(text), b.x1, b.y1, b.x2, b.y2, 7, attr, Colour(pen), Colour(brush));
  }
  // What every test compares against: the screen's current record of texts, already ordered and
  // with covered texts removed.
  Texts texts() { return screen().visible_texts(); }
};

// The texts are drawn out of order on purpose. "top" starts at y 0, so it comes first. "left" and
// "right" share the top 10, so their left edges (0 and 60) decide between them.
TEST_F(ScreenTexts, OnePerCallSortedByTopThenLeft) {
  draw(u"right", {60, 10, 120, 30});
  draw(u"left", {0, 10, 50, 30});
  draw(u"top", {90, 0, 120, 8});
  EXPECT_EQ(texts(), (Texts{"top", "left", "right"}));
}

TEST_F(ScreenTexts, RecordWhatCanBeSeen) {
  // Height of font 7. A case below uses it so that a box ending at h - 1 has room for the first
  // line but not for the second.
  int h = screen().font_height(7);
  struct Case {
    const char* name;
    std::u16string text;
    sim::Box box;
    sim::Rgba pen;
    Texts expected;
  } cases[] = {
      {"line breaks as spaces", u"a\nb c", {0, 0, 100, 50}, kBlack, {"a b c"}},
      {"escapes and pictograms left out", u"x\uE006\xFF00\x0064y\uE100z\uE555", {0, 0, 100, 50}, kBlack, {"xyz"}},
      {"only lines inside the box", u"one\ntwo", {0, 0, 100, h - 1}, kBlack, {"one"}},
      {"partly on the screen", u"edge", {120, 170, 200, 200}, kBlack, {"edge"}},
      {"empty", u"", {0, 0, 100, 50}, kBlack, {}},
      {"blank", u"  \n ", {0, 0, 100, 50}, kBlack, {}},
      {"off the screen", u"gone", {200, 0, 300, 50}, kBlack, {}},
      {"above the screen", u"gone", {0, -100, 100, -1}, kBlack, {}},
      {"inverted box", u"gone", {100, 0, 0, 50}, kBlack, {}},
      {"transparent pen", u"gone", {0, 0, 100, 50}, kClear, {}},
  };
  // Each case clears the screen first, so its expectation sees only its own text.
  for (const Case& c : cases) {
    clear();
    draw(c.text, c.box, 0, c.pen);
    EXPECT_EQ(texts(), c.expected) << c.name;
  }
}

// Coverage adds up across fills. The red strip up to y 15 covers "upper" (y 0..11) at once. The
// strip at x 0..10 covers only part of "lower". Only when the row fills over x 11..60 complete it
// does "lower" go.
TEST_F(ScreenTexts, DroppedOnceCoveredEntirelyByOneFillOrSeveral) {
  draw(u"upper", {0, 0, 60, 11});
  draw(u"lower", {0, 20, 60, 31});
  screen().fill(0, 0, 131, 175, sim::Rgba{0, 0, 0, 50});  // translucent: both still show
  EXPECT_EQ(texts(), (Texts{"upper", "lower"}));
  screen().fill(0, 0, 131, 15, kRed);
  EXPECT_EQ(texts(), (Texts{"lower"}));
  screen().fill(0, 20, 10, 31, kRed);
  EXPECT_EQ(texts(), (Texts{"lower"}));
  // Twelve one-row fills, y 20 to 31. No single one covers "lower", but together with the strip at
  // x 0..10 they cover its whole box.
  for (int y = 20; y <= 31; ++y) screen().fill(11, y, 60, y, kRed);
  EXPECT_EQ(texts(), Texts{});
}

// Only drawing that fills the whole box of "old" (10,10)-(70,30) removes it. A brushed text, a
// filled rectangle or a filled rounded frame does. Unbrushed or outlined text, an outline-only
// rectangle and a line do not. "new" is listed before "old" because its top is 0.
TEST_F(ScreenTexts, LaterDrawingOverTheWholeBoxDropsTheText) {
  const sim::Box box{10, 10, 70, 30};
  struct Case {
    const char* name;
    std::function<void()> draw_over;
    Texts expected;
  } cases[] = {
      {"text with a brush", [&] { draw(u"new", {0, 0, 100, 40}, 0, kBlack, kWhite); }, {"new"}},
      {"text without a brush", [&] { draw(u"new", {0, 0, 100, 40}); }, {"new", "old"}},
      {"outlined text", [&] { draw(u"new", {0, 0, 100, 40}, TEXT_OUTLINE, kBlack, kWhite); }, {"new", "old"}},
      {"rectangle", [&] { svc_DrawRectangle(10, 10, 70, 30, 0, Colour(kRed), Colour(kBlue)); }, {}},
      {"rectangle outline only", [&] { svc_DrawRectangle(10, 10, 70, 30, 0, Colour(kRed), nullptr); }, {"old"}},
      {"rounded frame", [&] { svc_DrawRoundedFrame(0, 0, 100, 50, 4, 4, 0, Colour(kRed), Colour(kBlue)); }, {}},
      {"line", [&] { svc_DrawLine(10, 20, 70, 20, 0, Colour(kRed)); }, {"old"}},
  };
  // Each case clears the screen and redraws "old" in the same box before drawing over it.
  for (const Case& c : cases) {
    clear();
    draw(u"old", box);
    c.draw_over();
    EXPECT_EQ(texts(), c.expected) << c.name;
  }
}

// Drawing the same string three times in the same box leaves one record. The same string in
// another box is a second record.
TEST_F(ScreenTexts, TheSameTextRedrawnInPlaceIsRecordedOnce) {
  for (int i = 0; i < 3; ++i) draw(u"12:00", {0, 0, 60, 11});
  draw(u"12:00", {0, 20, 60, 31});
  EXPECT_EQ(texts(), (Texts{"12:00", "12:00"}));
}

}  // namespace
