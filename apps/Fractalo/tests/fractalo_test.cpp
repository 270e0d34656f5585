// Fractalo: the picture on the screen, pixel by pixel where it was worked out apart from the
// program (single-precision iterations by hand or with a small reference), and as a whole.
#include <firmware/constants.h>

#include "family_fixture.h"
#include "images/image_records.h"
#include "screen/screen.h"

namespace {

class FractaloTest : public phonetest::FamilyTest {
 protected:
  void start() { ASSERT_TRUE(PhoneTest::start("Fractalo")); }
  // How the screen shows a pixel of the picture's format (3 bits red, 3 green, 2 blue).
  uint16_t shown(uint8_t rgb332) {
    IMGHDR img = {1, 1, IMG_RGB332, &rgb332};
    return sim::picture_of(img).pixels[0];
  }
};

TEST_F(FractaloTest, PixelsWorkedOutApart) {
  boot();
  start();
  struct Case {
    int x, y;
    uint8_t colour;
    const char* why;
  } cases[] = {
      {66, 117, 0x7F, "c = 0: in the set"},
      {0, 117, 0x7F, "c = -i: in the set"},
      {0, 0, 0x06, "c = -1.33 - i escapes at step 6: colour entry 1"},
      {66, 175, 0x14, "the last row, c = 0.66, escapes at step 7: entry 2"},
      {98, 0, 0x1B, "c = -1.33 + 0.48i escapes at step 8: entry 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(phone().screen().pixel(c.x, c.y), shown(c.colour)) << c.why;
}

// The whole screen on either family (a 240x320 picture is drawn in bands, as an image record's
// sides are 8 bits); other keys redraw it, the red key closes.
TEST_P(FractaloTest, FillsTheScreenAndClosesOnTheRedKey) {
  boot_family();
  start();
  sim::Screen& s = phone().screen();
  EXPECT_EQ(s.pixel(s.width() / 2, 2 * s.height() / 3), shown(0x7F)) << "c = 0: in the set";
  expect_family_screen("mandelbrot");
  for (int key : {int('5'), UP_BUTTON, LEFT_SOFT}) {
    controls().key(key);
    controls().longpress(key);
  }
  expect_family_screen("mandelbrot");
  controls().key(RED_BUTTON);
  EXPECT_TRUE(ended("Fractalo"));
}

PHONE_FAMILIES(FractaloTest);

}  // namespace
