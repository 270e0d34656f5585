// Fractalo: the picture on the screen, pixel by pixel where it was worked out apart from the
// program (single-precision iterations by hand or with a small reference), and as a whole.
#include <firmware/constants.h>

#include "images/image_records.h"
#include "phone_fixture.h"
#include "screen/screen.h"

namespace {

class FractaloTest : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    boot();
    ASSERT_TRUE(start("Fractalo"));
  }
  // How the screen shows a pixel of the picture's format (3 bits red, 3 green, 2 blue).
  uint16_t shown(uint8_t rgb332) {
    IMGHDR img = {1, 1, IMG_RGB332, &rgb332};
    return sim::picture_of(img).pixels[0];
  }
};

TEST_F(FractaloTest, PixelsWorkedOutApart) {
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

TEST_F(FractaloTest, FillsTheWholeScreen) { expect_screen("mandelbrot"); }

TEST_F(FractaloTest, OtherKeysRedrawAndTheRedKeyCloses) {
  for (int key : {int('5'), UP_BUTTON, LEFT_SOFT}) {
    controls().key(key);
    controls().longpress(key);
  }
  expect_screen("mandelbrot");
  controls().key(RED_BUTTON);
  EXPECT_EQ(phone().log().with("END"), std::vector<std::string>{"END Fractalo"});
}

}  // namespace
