// Drawing image handles (records of each format and built-in numbers), their heights, releasing
// them, and screenshots; and ImageProbe showing a picture file in its own screen.
#include <firmware/constants.h>

#include "phone_fixture.h"
#include "picture_support.h"
#include "screen/screen.h"
#include "svc.h"

namespace {

using pictures::record;

class ImageDrawTest : public phonetest::PhoneTest {
 protected:
  void start(sim::PhoneOptions options = {}) {
    boot(options);
    probe_ = std::make_unique<pictures::ImageProbe>(controls());
  }
  sim::Screen& screen() { return phone().screen(); }
  std::unique_ptr<pictures::ImageProbe> probe_;
};

// A PNG with a transparent hole drawn over two texts: the one under the picture's opaque pixels
// is gone, the one seen through the hole stays.
TEST_F(ImageDrawTest, OpaquePixelsHideTheTextsBeneath) {
  start();
  screen().fill(0, 0, 131, 175, sim::Rgba{255, 255, 255, 100});
  screen().draw_text(u"a", 0, 0, 9, 9, 1, 0, {0, 0, 0, 100}, {0, 0, 0, 0});
  screen().draw_text(u"b", 20, 0, 29, 9, 1, 0, {0, 0, 0, 100}, {0, 0, 0, 0});
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) {
      bool hole = x >= 20;
      uint8_t p[4] = {255, 0, 0, uint8_t(hole ? 0 : 255)};
      rgba.insert(rgba.end(), p, p + 4);
    }
  put_file("0:\\p.png", pictures::png_file(30, 10, rgba));
  int img = probe_->load("0:\\p.png");
  ASSERT_NE(img, 0);
  probe_->draw(img, 0, 0);
  EXPECT_EQ(screen().visible_texts(), std::vector<std::string>{"b"});
  EXPECT_EQ(screen().pixel(5, 5), sim::rgb565(255, 0, 0));
  probe_->free(img);
}

TEST_F(ImageDrawTest, BuiltInNumbersAreTheFirmwaresPictures) {
  start();
  screen().fill(0, 0, 131, 175, sim::Rgba{0, 0, 0, 100});
  probe_->draw(0x470, 10, 10);
  std::vector<uint16_t> through_handle = screen().pixels();
  screen().fill(0, 0, 131, 175, sim::Rgba{0, 0, 0, 100});
  phone().guarded([] { svc_DrawImg(10, 10, 0x470); });
  EXPECT_EQ(screen().pixels(), through_handle);
  EXPECT_EQ(probe_->height(0x470), 24);

  // Handle 0 is no image: nothing drawn, no height, nothing to free.
  probe_->draw(0, 10, 10);
  EXPECT_EQ(screen().pixels(), through_handle);
  EXPECT_EQ(probe_->height(0), 0);
  probe_->free(0);
  probe_->free(0x470);
}

TEST_F(ImageDrawTest, ScreenshotDrawsBackTheScreen) {
  start();
  screen().fill(0, 0, 131, 175, sim::Rgba{10, 200, 30, 100});
  screen().fill(20, 30, 60, 90, sim::Rgba{250, 20, 130, 100});
  std::vector<uint16_t> before = screen().pixels();
  IMGHDR* shot = probe_->screenshot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 132);
  EXPECT_EQ(shot->h, 176);
  EXPECT_EQ(pictures::pixels565(*shot), before);
  screen().fill(0, 0, 131, 175, sim::Rgba{0, 0, 0, 100});
  probe_->draw(pictures::handle(shot), 0, 0);
  EXPECT_EQ(screen().pixels(), before);
  EXPECT_EQ(probe_->height(pictures::handle(shot)), 176);
  probe_->free(pictures::handle(shot));
  EXPECT_EQ(probe_->blocks(), 0u);
}

// An image record's sides are 8 bits: the larger screens have no screenshot.
TEST_F(ImageDrawTest, NoScreenshotOfALargerScreen) {
  sim::PhoneOptions options;
  options.width = 240;
  options.height = 320;
  start(options);
  EXPECT_EQ(probe_->screenshot(), nullptr);
  EXPECT_EQ(probe_->blocks(), 0u);
}

// Started on a GPF file, ImageProbe shows it; the red key closes it and nothing is left behind.
TEST_F(ImageDrawTest, ProbeShowsAConvertedPicture) {
  boot();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      uint8_t p[4] = {uint8_t(x * 255 / 95), uint8_t(y * 255 / 63), uint8_t((x + y) % 2 ? 200 : 40),
                      uint8_t((x - 48) * (x - 48) + (y - 32) * (y - 32) < 400 ? 0 : 255)};
      rgba.insert(rgba.end(), p, p + 4);
    }
  put_file("4:\\Pictures\\ramp.png", pictures::png_file(96, 64, rgba));
  ASSERT_TRUE(PhoneTest::start("Convertix", "4:\\Pictures\\ramp.png"));
  ASSERT_TRUE(PhoneTest::start("ImageProbe", "4:\\Pictures\\ramp.gpf"));
  expect_screen("probe_shows_gpf");
  controls().key(RED_BUTTON);
  EXPECT_FALSE(phone().log().with("END ImageProbe").empty());
}

}  // namespace
