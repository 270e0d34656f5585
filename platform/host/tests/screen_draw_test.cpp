// The drawing services: palette, frames, lines, pixels, blending, clipping and screen metrics.
#include <climits>
#include <cstring>
#include <functional>

#include "screen_fixture.h"

namespace {

using namespace screentest;

class ScreenDraw : public ScreenTest {
 protected:
  // Pixels of a region as text: W white, R red, B blue, '?' anything else.
  std::string region(int x1, int y1, int x2, int y2, bool mirror_x = false, bool mirror_y = false) {
    // Rows are separated by '/'. Mirroring reads from the far edge, so one corner string checks
    // all four corners: with mirror_x, region(35, 10, 40, 13) reads x = 40 first.
    std::string out;
    for (int j = 0; j <= y2 - y1; ++j) {
      for (int i = 0; i <= x2 - x1; ++i) {
        uint16_t p = screen().pixel(mirror_x ? x2 - i : x1 + i, mirror_y ? y2 - j : y1 + j);
        out += p == px(kWhite) ? 'W' : p == px(kRed) ? 'R' : p == px(kBlue) ? 'B' : '?';
      }
      out += '/';
    }
    return out;
  }
};

TEST_F(ScreenDraw, PaletteHasTheThemeColoursAndATransparentLastEntry) {
  // Indices 0 to 22 are opaque (alpha 100). Index 23 is transparent, and any index out of range
  // (-1, 24, 1000) returns the very same address as 23.
  auto colour = [](int index) { return sim::Rgba::from(svc_GetPaletteAdrByColorIndex(index)); };
  EXPECT_EQ(px(colour(0)), px(kWhite));
  EXPECT_EQ(px(colour(1)), px(kBlack));
  EXPECT_EQ(px(colour(2)), px(kRed));
  for (int i = 0; i < 23; ++i) EXPECT_EQ(colour(i).a, 100) << i;
  EXPECT_EQ(colour(23).a, 0);
  for (int bad : {-1, 24, 1000}) EXPECT_EQ(svc_GetPaletteAdrByColorIndex(bad), svc_GetPaletteAdrByColorIndex(23));

  // A transparent pen and brush leave the screen untouched.
  svc_DrawRectangle(0, 0, 50, 50, 0, svc_GetPaletteAdrByColorIndex(23), svc_GetPaletteAdrByColorIndex(23));
  EXPECT_TRUE(ink().empty());
}

TEST_F(ScreenDraw, RoundedFrameCutsEveryCornerAlike) {
  // With radius 4 the corner is cut: two white pixels in the top row, one in the next, the red
  // outline bending round them, and blue inside.
  svc_DrawRoundedFrame(10, 10, 40, 30, 4, 4, 0, Colour(kRed), Colour(kBlue));
  const std::string corner = "WWRRRR/WRBBBB/RBBBBB/RBBBBB/";
  EXPECT_EQ(region(10, 10, 15, 13), corner);
  EXPECT_EQ(region(35, 10, 40, 13, true), corner);
  EXPECT_EQ(region(10, 27, 15, 30, false, true), corner);
  EXPECT_EQ(region(35, 27, 40, 30, true, true), corner);
  // The column x = 20 crosses the frame's 21 rows (10 to 30): red at both ends and 19 blue rows
  // between.
  EXPECT_EQ(region(20, 10, 20, 30), "R/" + [] { std::string s; for (int i = 0; i < 19; ++i) s += "B/"; return s; }() + "R/");
}

// Radius 0 gives a square corner. A null pen or brush leaves its part white. Radius 1000 is cut
// down, so the 3×3 corner still falls outside the curve.
TEST_F(ScreenDraw, FrameWithoutRadiusOrWithoutAColour) {
  struct Case {
    int radius;
    bool pen, brush;
    std::string corner;
  } cases[] = {
      {0, true, true, "RRR/RBB/RBB/"},
      {0, true, false, "RRR/RWW/RWW/"},
      {0, false, true, "WWW/WBB/WBB/"},
      {1000, true, true, "WWW/WWW/WWW/"},  // cut to half the box: still a round corner
  };
  for (const Case& c : cases) {
    clear();
    Colour red(kRed), blue(kBlue);
    svc_DrawRoundedFrame(10, 10, 40, 30, c.radius, c.radius, 0, c.pen ? red.bytes : nullptr,
                         c.brush ? blue.bytes : nullptr);
    EXPECT_EQ(region(10, 10, 12, 12), c.corner) << c.radius << c.pen << c.brush;
  }
}

TEST_F(ScreenDraw, AlphaBlendsOverWhatIsThere) {
  const sim::Rgba half_black{0, 0, 0, 50}, clear_red{255, 0, 0, 0};
  // Black at alpha 50 over white gives 255 × 50 / 100 = 127 in each channel.
  svc_DrawRectangle(0, 0, 9, 9, 0, Colour(half_black), Colour(half_black));
  svc_SetPixel(20, 0, Colour(clear_red));
  svc_SetPixel(21, 0, Colour(kRed));
  EXPECT_EQ(screen().pixel(5, 5), sim::rgb565(127, 127, 127));
  // Alpha 0 leaves the white as it was, while alpha 100 replaces it.
  EXPECT_EQ(screen().pixel(20, 0), px(kWhite));
  EXPECT_EQ(screen().pixel(21, 0), px(kRed));
}

// The ellipse inscribed in the box: the outline in the pen touches the middle of each side, the
// inside is the brush, the box's corners stay; a sector keeps to its angles (counter-clockwise
// from three o'clock).
TEST_F(ScreenDraw, ArcsAreTheEllipseInTheirBox) {
  Colour red(kRed), blue(kBlue);
  svc_drawArc(10, 10, 20, 20, 0, 360, 1, red, blue);
  // The box is 10..20, so the midpoints of its sides are on the outline, and the box corners and
  // the pixels just outside (9,15) and (21,15) stay white.
  for (auto [x, y] : {std::pair{15, 10}, {10, 15}, {20, 15}, {15, 20}}) EXPECT_EQ(screen().pixel(x, y), px(kRed)) << x << "," << y;
  EXPECT_EQ(screen().pixel(15, 15), px(kBlue));
  for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {10, 20}, {20, 20}, {9, 15}, {21, 15}}) EXPECT_EQ(screen().pixel(x, y), px(kWhite)) << x << "," << y;
  // Nothing lands outside the 10..20 box.
  EXPECT_EQ(ink(), (sim::Box{10, 10, 20, 20}));

  struct Case {
    int start, end;
    std::string quarters;  // inside points right-up, left-up, left-down, right-down: B brush, W not
  } cases[] = {
      {0, 90, "BWWW"}, {90, 180, "WBWW"}, {270, 360, "WWWB"}, {300, 60, "BWWB"}, {-90, 0, "WWWB"}, {0, 720, "BBBB"},
  };
  // The box 20..60 × 20..40 has its centre at (40,30), and the probes sit 5 pixels off it in each
  // quadrant. 300..60 wraps through 0 and fills both right quadrants; -90..0 fills the same
  // quadrant as 270..360; 0..720 fills all four.
  for (const Case& c : cases) {
    clear();
    svc_drawArc(20, 20, 60, 40, c.start, c.end, 0, red, blue);
    std::string seen;
    for (auto [x, y] : {std::pair{45, 25}, {35, 25}, {35, 35}, {45, 35}}) seen += screen().pixel(x, y) == px(kBlue) ? 'B' : 'W';
    EXPECT_EQ(seen, c.quarters) << c.start << ".." << c.end;
  }
  // Flat boxes are all outline; a missing colour draws nothing of its part.
  clear();
  // A box of height 0 is only outline: x 5..15 gives 11 red pixels and no brush.
  svc_drawArc(5, 5, 15, 5, 0, 360, 0, red, blue);
  EXPECT_EQ(count(px(kRed)), 11);
  clear();
  svc_drawArc(10, 10, 20, 20, 0, 360, 0, nullptr, blue);
  // A null pen leaves no red, but the brush still fills the middle.
  EXPECT_EQ(count(px(kRed)), 0);
  EXPECT_EQ(screen().pixel(15, 15), px(kBlue));
}

// Pen alpha 0xC8 is over 100: opaque; brush alpha 0x37 (55) lets 45 parts of what is beneath through.
TEST_F(ScreenDraw, AlphaOfAHundredOrMoreIsOpaque) {
  const char pen[4] = {0, 0, 0, char(0xC8)}, brush[4] = {char(0xFF), 0, 0, 0x37};
  svc_DrawRectangle(0, 0, 9, 9, 1, pen, brush);
  EXPECT_EQ(screen().pixel(0, 0), px(kBlack));
  // The brush keeps 45% of the white beneath it: green and blue are 255 × 45 / 100 = 114, and red
  // stays 255.
  EXPECT_EQ(screen().pixel(5, 5), sim::rgb565(255, 255 * 45 / 100, 255 * 45 / 100));
}

// Type 0 is solid, type 1 alternates pixels, and type 2 draws four and skips two. Type 7 draws
// solidly in this row. Both ends are included: 12 to 19 gives eight pixels.
TEST_F(ScreenDraw, LinesIncludeBothEndsInTheirStyle) {
  struct Case {
    int type, from, to;
    std::string row;  // x 10..21 of row 5
  } cases[] = {
      {0, 10, 21, "RRRRRRRRRRRR/"},
      {1, 10, 21, "RWRWRWRWRWRW/"},
      {2, 10, 21, "RRRRWWRRRRWW/"},
      {2, 21, 10, "WWRRRRWWRRRR/"},  // the pattern starts at the first end
      {7, 12, 19, "WWRRRRRRRRWW/"},
  };
  for (const Case& c : cases) {
    clear();
    svc_DrawLine(c.from, 5, c.to, 5, c.type, Colour(kRed));
    EXPECT_EQ(region(10, 5, 21, 5), c.row) << c.type << " " << c.from;
    // The red count matches the row's R's, so nothing was drawn off the checked row.
    EXPECT_EQ(count(px(kRed)), int(std::count(c.row.begin(), c.row.end(), 'R')));
  }
  clear();
  svc_DrawLine(3, 3, 9, 6, 0, Colour(kRed));
  // From (3,3) to (9,6) the line spans seven columns over four rows, with exactly one pixel per
  // column.
  EXPECT_EQ(region(3, 3, 9, 6), "RWWWWWW/WRRWWWW/WWWRRWW/WWWWWRR/");
}

// Coordinates at the int limits are clipped without overflow. A rectangle over everything puts its
// pen off screen and fills all w × h pixels with the brush. The inverted frame fills the screen
// the same way. A line across gives w pixels, and the far diagonal gives min(w, h).
TEST_F(ScreenDraw, NothingLandsOutsideTheScreenWhateverTheCoordinates) {
  const int w = screen().width(), h = screen().height();
  struct Case {
    const char* name;
    std::function<void()> draw;
    int red, blue;  // pixels of each colour afterwards
  } cases[] = {
      {"rectangle over everything", [] { svc_DrawRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, Colour(kRed), Colour(kBlue)); }, 0, w * h},
      {"inverted frame, huge radii", [] { svc_DrawRoundedFrame(INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, Colour(kRed), Colour(kBlue)); }, 0, w * h},
      {"rectangle off the screen", [] { svc_DrawRectangle(-50, -50, -1, -1, 0, Colour(kRed), Colour(kBlue)); }, 0, 0},
      {"line across", [] { svc_DrawLine(INT_MIN, 5, INT_MAX, 5, 0, Colour(kRed)); }, w, 0},
      {"line from far away", [] { svc_DrawLine(-100000, -100000, 100000, 100000, 0, Colour(kRed)); }, std::min(w, h), 0},
      {"pixels outside", [&] { for (auto [x, y] : {std::pair{-1, 0}, {w, 0}, {0, h}, {INT_MIN, INT_MAX}}) svc_SetPixel(x, y, Colour(kRed)); }, 0, 0},
      {"text box over everything", [this] { svc_DrawString(wide(u"text"), INT_MIN, INT_MIN, INT_MAX, INT_MAX, 7, 0, Colour(kRed), Colour(kBlue)); }, 0, w * h},
      {"text box past the corner", [this] { svc_DrawString(wide(u"WWW\nWWW"), 130, 174, INT_MAX, INT_MAX, 7, 0, Colour(kRed), Colour(kBlue)); }, -1, -1},
  };
  for (const Case& c : cases) {
    clear();
    c.draw();
    // A red count of -1 marks the case checked by its ink box instead: the text box starting at
    // (130,174) must stay within the screen's last corner.
    if (c.red >= 0) {
      EXPECT_EQ(count(px(kRed)), c.red) << c.name;
      EXPECT_EQ(count(px(kBlue)), c.blue) << c.name;
    } else {
      EXPECT_EQ(ink(), (sim::Box{130, 174, w - 1, h - 1})) << c.name;
    }
  }
}

// Each case reboots at its size. 132×176 gives a header of 18 and softkeys of 14; 240×320 gives 24
// and 20. The service's screen buffer is the screen's own.
TEST_F(ScreenDraw, MetricsFollowTheScreenSize) {
  struct Case {
    int width, height, header, softkeys;
  } cases[] = {{132, 176, 18, 14}, {240, 320, 24, 20}};
  for (const Case& c : cases) {
    sim::PhoneOptions options;
    options.width = c.width;
    options.height = c.height;
    boot(options);
    EXPECT_EQ(svc_ScreenW(), c.width);
    EXPECT_EQ(svc_ScreenH(), c.height);
    EXPECT_EQ(svc_HeaderH(), c.header);
    EXPECT_EQ(svc_SoftkeyH(), c.softkeys);
    EXPECT_EQ(svc_RamScreenBuffer(), screen().buffer());
  }
}

}  // namespace
