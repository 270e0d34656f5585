// Tickle: where the time of day is drawn, frame after frame, and how the program ends.
#include <firmware/constants.h>

#include <algorithm>
#include <climits>

#include "family_fixture.h"
#include "screen/screen.h"

namespace {

const int kFrame = 20;  // ticks between frames

class TickleTest : public phonetest::FamilyTest {
 protected:
  // The phone's clock starts at 12:00:00, second 0.
  void start() { ASSERT_TRUE(PhoneTest::start("Tickle")); }

  // Top-left corner of the text's ink (palette colour 4) in the next frame. The text keeps its
  // width and its first glyph, so the ink stands at a fixed offset from the text's box.
  std::pair<int, int> next_frame() {
    controls().wait(kFrame);
    uint16_t green = sim::rgb565(0, 255, 0);
    sim::Screen& s = phone().screen();
    int left = INT_MAX, top = INT_MAX;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (s.pixel(x, y) == green) left = std::min(left, x), top = std::min(top, y);
    return {left, top};
  }

  bool running() { return phone().log().with("END").empty(); }
};

// From (20, 85) the text first moves left and up, 2 pixels a frame. It turns right when its
// box is 8 pixels past the left edge (x -10), turns left when x + 78 reaches 132 (x 54), and
// turns down above the top (y -1) and up when y + 20 reaches 176 (y 157).
TEST_F(TickleTest, StartsFromTheSecondAndBouncesOffTheEdges) {
  boot();
  start();
  auto [left, top] = next_frame();  // drawn at (18, 83)
  auto second = next_frame();
  EXPECT_EQ(second, std::make_pair(left - 2, top - 2));
  int rightmost = INT_MIN, lowest = INT_MIN;
  std::vector<int> xs;
  for (int frame = 0; frame < 130; ++frame) {
    auto [x, y] = next_frame();
    xs.push_back(x);
    rightmost = std::max(rightmost, x);
    lowest = std::max(lowest, y);
  }
  EXPECT_EQ(rightmost - left, 54 - 18);
  EXPECT_EQ(lowest - top, 157 - 83);
  // At x 54 the text turns straight back.
  auto turn = std::find(xs.begin(), xs.end(), rightmost);
  ASSERT_TRUE(turn != xs.begin() && turn + 1 != xs.end());
  EXPECT_EQ(*(turn - 1), rightmost - 2);
  EXPECT_EQ(*(turn + 1), rightmost - 2);
}

// On either family the field stays at the top left. Other keys leave it running; closing
// between two frames takes the armed timer with the program.
TEST_P(TickleTest, RunsUntilTheRightSoftOrTheRedKey) {
  for (int close : {RIGHT_SOFT, RED_BUTTON}) {
    boot_family();
    start();
    controls().key('5');
    controls().longpress(RED_BUTTON - 1);
    controls().key(LEFT_SOFT);
    next_frame();
    expect_family_screen("field");
    EXPECT_TRUE(running());
    controls().wait(kFrame / 2);
    controls().key(close);
    EXPECT_FALSE(running()) << close;
    controls().wait(5 * kFrame);
  }
}

PHONE_FAMILIES(TickleTest);

}  // namespace
