// Loadglyph: the load strip and the clock of pictures on a large idle screen, the samples it takes
// from anyone, and the switch-off.
#include <string>
#include <vector>

#include "family_fixture.h"
#include "picture_check.h"
#include "screen/screen.h"

namespace {

const int kSamplePeriod = 50;
const int kSample = 0xDE;
const int kStripX = 1, kStripY = 132, kStripW = 130, kStripH = 25;
const int kClockY = 192;
const sim::Rgba kInk{255, 0, 255, 100};

class LoadglyphTest : public phonetest::FamilyTest {
 protected:
  // A phone with the larger screen.
  void boot_large(const std::string& clock = "2009-06-15 12:00:00", sim::Family family = sim::Family::sgold) {
    sim::PhoneOptions options;
    options.family = family;
    options.width = 240;
    options.height = 320;
    options.clock = clock;
    boot(options);
  }
  void start() { ASSERT_TRUE(PhoneTest::start("Loadglyph")); }
  void cpu(int load, int mhz) { ASSERT_EQ(controls().set("cpu", {std::to_string(load), std::to_string(mhz)}), ""); }
  void post(int msg, int param) { controls().post(msg, param); }
  // The bar height of each column of the strip, left to right, for bars of this clock's colour.
  std::vector<int> heights(int mhz) {
    uint16_t bar = phonetest::drawn_rgb332(uint8_t(mhz / 18 + 2));
    std::vector<int> out;
    for (int x = kStripX; x < kStripX + kStripW; ++x) {
      int h = 0;
      while (h < kStripH && phone().screen().pixel(x, kStripY + kStripH - 1 - h) == bar) ++h;
      out.push_back(h);
    }
    return out;
  }
  bool clock_shows(int h1, int h2, int m1, int m2) {
    const sim::Screen& s = phone().screen();
    return phonetest::shows_picture(s, 0x470 + h1, 27, kClockY) && phonetest::shows_picture(s, 0x470 + h2, 43, kClockY) &&
           phonetest::shows_picture(s, 0x47B, 62, kClockY) && phonetest::shows_picture(s, 0x470 + m1, 71, kClockY) &&
           phonetest::shows_picture(s, 0x470 + m2, 87, kClockY);
  }
  bool inked(int x, int y) { return phone().screen().pixel(x, y) == sim::rgb565(255, 0, 255); }
};

TEST_F(LoadglyphTest, EverySampleIsAColumnNewestAtTheRight) {
  boot_large();
  cpu(0, 104);
  start();
  // Loads as any sender may post them: clamped to 0..100, a quarter of the percentage in pixels.
  const int loads[] = {100, 150, 40, -5, 3, 4, 2147483647, -2147483647};
  for (int load : loads) post(kSample, load);
  std::vector<int> h = heights(104);
  std::vector<int> newest(h.end() - 8, h.end());
  EXPECT_EQ(newest, (std::vector<int>{25, 25, 10, 0, 0, 1, 25, 0}));
  EXPECT_EQ(std::vector<int>(h.begin(), h.end() - 8), std::vector<int>(kStripW - 8, 0));
}

TEST_F(LoadglyphTest, TheStripFillsOldestFirstAndWraps) {
  boot_large();
  cpu(0, 208);
  start();
  // 132 samples: the first two are overwritten, the third is the oldest shown.
  for (int i = 0; i < kStripW + 2; ++i) post(kSample, i % 101);
  std::vector<int> expected;
  for (int i = 2; i < kStripW + 2; ++i) expected.push_back(i % 101 * 25 / 100);
  EXPECT_EQ(heights(208), expected);
}

TEST_F(LoadglyphTest, SamplesOnItsOwnEveryFiftyTicks) {
  boot_large();
  cpu(60, 104);
  start();
  controls().wait(kSamplePeriod - 1);
  EXPECT_EQ(heights(104).back(), 0);
  controls().wait(1);
  EXPECT_EQ(heights(104).back(), 15);
  cpu(100, 104);
  controls().wait(2 * kSamplePeriod);
  std::vector<int> h = heights(104);
  EXPECT_EQ(std::vector<int>(h.end() - 3, h.end()), (std::vector<int>{15, 25, 25}));
}

// The clock's whole height is erased before the digits: a sample kept from the idle screen
// leaves the wallpaper unpainted, and nothing of what lay there stays.
TEST_F(LoadglyphTest, TheClockAtNineOFive) {
  boot_large("2009-06-15 09:05:00");
  start();
  controls().wait(kSamplePeriod);
  EXPECT_TRUE(clock_shows(0, 9, 0, 5));
  phone().screen().fill(27, kClockY, 102, kClockY + 23, kInk);
  phone().screen().fill(0, kStripY, kStripX + kStripW - 1, kStripY + kStripH - 1, kInk);
  post(kSample, 10);
  EXPECT_TRUE(clock_shows(0, 9, 0, 5));
  for (int x = 27; x <= 102; ++x)
    for (int y = kClockY; y < kClockY + 24; ++y)
      if (inked(x, y)) ADD_FAILURE() << "old ink at " << x << "," << y;
  for (int x = 0; x <= kStripW; ++x)
    for (int y = kStripY; y < kStripY + kStripH; ++y)
      if (inked(x, y)) ADD_FAILURE() << "old ink at " << x << "," << y;
}

TEST_F(LoadglyphTest, TheSwitchOffIsForGood) {
  boot_large();
  cpu(80, 104);
  start();
  controls().wait(kSamplePeriod);
  ASSERT_TRUE(clock_shows(1, 2, 0, 0));
  post(kSample, -1);
  controls().post(0x7FFF);
  EXPECT_FALSE(clock_shows(1, 2, 0, 0));
  EXPECT_EQ(heights(104), std::vector<int>(kStripW, 0));
  // No more samples, and later messages go on to the idle screen, its own sample included.
  for (int msg : {kSample, 0x1B7}) {
    phone().screen().fill(200, 300, 239, 319, kInk);
    post(msg, msg == kSample ? 50 : 2);
    EXPECT_FALSE(inked(220, 310)) << msg;
  }
  controls().wait(20 * kSamplePeriod);
  EXPECT_FALSE(clock_shows(1, 2, 0, 0));
  EXPECT_EQ(heights(104), std::vector<int>(kStripW, 0));
}

TEST_F(LoadglyphTest, KeepsOnlyMessage0x1B7WithParameter2FromTheIdleScreen) {
  boot_large();
  start();
  for (int param : {2, 3}) {
    SCOPED_TRACE(param);
    phone().screen().fill(200, 300, 239, 319, kInk);  // where the idle screen would repaint
    post(0x1B7, param);
    EXPECT_EQ(inked(220, 310), param == 2);
    EXPECT_TRUE(clock_shows(1, 2, 0, 0));  // drawn either way
  }
}

// On either family with the large screen: the strip from fixed samples and the clock at 09:05.
TEST_P(LoadglyphTest, StripAndClockOnTheLargeScreen) {
  boot_large("2009-06-15 09:05:00", family());
  cpu(0, 104);
  start();
  for (int i = 0; i < 60; ++i) post(kSample, (i * 37) % 101);
  cpu(0, 208);
  for (int i = 0; i < 40; ++i) post(kSample, 100 - (i * 13) % 101);
  expect_family_screen("strip_and_clock");
}

PHONE_FAMILIES(LoadglyphTest);

}  // namespace
