// Loadbar: the bar graph's size, bars and colours, when it samples and draws, the banner, and the
// reload to another rectangle.
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "../settings.h"
#include "family_fixture.h"
#include "screen/screen.h"

DEFINE_CONFIG(loadbar_config, LOADBAR_CONFIG);

namespace {

using Rows = std::vector<std::string>;
using phonetest::Settings;

const int kPeriod = 262;  // "Update Time" 10 tenths, at 262 ticks a second
const uint16_t kRed = 0xF800;
const char kBanner[] = "Loadbar: CPU load";

std::string default_block() { return std::string(reinterpret_cast<const char*>(&loadbar_config), sizeof loadbar_config); }

struct Rect {
  int left, top, w, h;
};

class LoadbarTest : public phonetest::FamilyTest {
 protected:
  void start(const Settings& values = {}) {
    if (!phone_) boot();
    put_settings(settings_path("Loadbar"), default_block(), values);
    ASSERT_TRUE(PhoneTest::start("Loadbar"));
  }
  void cpu(int load, int mhz) { ASSERT_EQ(controls().set("cpu", {std::to_string(load), std::to_string(mhz)}), ""); }
  // Bar heights of the graph's columns, left to right, counting pixels of `colour` up from the
  // bottom row.
  std::vector<int> heights(const Rect& r, uint16_t colour = kRed) {
    std::vector<int> out;
    for (int x = r.left; x < r.left + r.w; ++x) {
      int h = 0;
      while (h < r.h && phone().screen().pixel(x, r.top + r.h - 1 - h) == colour) ++h;
      out.push_back(h);
    }
    return out;
  }
  // The pixels around the graph that no bar may reach: the row above and the column to the right.
  bool outside_clear(const Rect& r, uint16_t colour = kRed) {
    for (int x = r.left; x <= r.left + r.w && x < phone().screen().width(); ++x)
      if (r.top > 0 && phone().screen().pixel(x, r.top - 1) == colour) return false;
    for (int y = r.top; y < r.top + r.h; ++y)
      if (r.left + r.w < phone().screen().width() && phone().screen().pixel(r.left + r.w, y) == colour) return false;
    return true;
  }
  int filled(const Rect& r) {
    int n = 0;
    for (int h : heights(r)) n += h > 0;
    return n;
  }
  bool banner() {
    for (const std::string& t : texts())
      if (t == kBanner) return true;
    return false;
  }
};

const Rect kDefault{65, 108, 67, 46};

TEST_F(LoadbarTest, TheRectangleIsRaisedToThirtyByTen) {
  struct Case {
    const char* rect;
    Rect graph;
  };
  const Case cases[] = {
      {"65,108,131,153", kDefault},
      {"10,10,29,14", {10, 10, 30, 10}},
      {"10,10,39,19", {10, 10, 30, 10}},
      {"10,10,40,20", {10, 10, 31, 11}},
      {"40,30,10,20", {40, 30, 30, 10}},
      {"0,0,0,0", {0, 0, 30, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect);
    phone_.reset();
    boot();
    cpu(100, 104);
    start({{"XYXY Position", c.rect}});
    std::vector<int> expected(size_t(c.graph.w), 0);
    expected.back() = c.graph.h;  // the sample taken at the start, full height
    EXPECT_EQ(heights(c.graph), expected);
    EXPECT_TRUE(outside_clear(c.graph));
  }
}

TEST_F(LoadbarTest, BarsAreTheLoadsShareOfTheHeightNewestAtTheRight) {
  boot();
  cpu(50, 104);
  start();
  const int loads[] = {100, 0, 1, 99, 100};
  for (int load : loads) {
    cpu(load, 104);
    controls().wait(kPeriod);
  }
  std::vector<int> h = heights(kDefault);
  // 50 % of 46 rows is 23.
  EXPECT_EQ(std::vector<int>(h.end() - 6, h.end()), (std::vector<int>{23, 46, 0, 0, 45, 46}));
  EXPECT_EQ(filled(kDefault), 4);
}

TEST_F(LoadbarTest, SamplesEveryUpdateTime) {
  struct Case {
    const char* tenths;
    int period;
  };
  const Case cases[] = {{"10", 262}, {"1", 26}, {"50", 1310}, {"0", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tenths);
    phone_.reset();
    boot();
    cpu(100, 104);
    start({{"XYXY Position", "0,0,239,20"}, {"Update Time (1/10 sec)", c.tenths}});
    // 240 columns, of which the screen shows the first 132: the newest samples lie off its
    // right edge, so the 109th is the first seen.
    Rect graph{0, 0, 132, 21};
    EXPECT_EQ(filled(graph), 0);
    controls().wait(uint64_t(c.period) * 120 - 1);
    EXPECT_EQ(filled(graph), 120 - 108);
    controls().wait(1);
    EXPECT_EQ(filled(graph), 121 - 108);
  }
}

TEST_F(LoadbarTest, EachClockHasItsColour) {
  struct Case {
    int mhz;
    const char* colour52;
    const char* colour104;
    uint16_t drawn;
  };
  const Case cases[] = {
      {104, "00 FF 00 64", "FF 00 00 64", 0xF800},
      {208, "00 FF 00 64", "FF 00 00 64", 0xF800},
      {52, "00 FF 00 64", "FF 00 00 64", 0x07E0},
      {26, "00 FF 00 64", "FF 00 00 64", 0x07E0},
      {78, "00 FF 00 64", "FF 00 00 64", 0xFFFF},
      {104, "00 00 00 64", "12 34 56 64", 0x11AA},
      {104, "00 00 00 64", "E0 03 07 64", 0xE001},  // never the transparent value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mhz);
    phone_.reset();
    boot();
    cpu(100, c.mhz);
    start({{"Color (52 MHz)", c.colour52}, {"Color (104 MHz)", c.colour104}});
    EXPECT_EQ(heights(kDefault, c.drawn).back(), kDefault.h);
  }
}

TEST_F(LoadbarTest, ShowsInTheChosenLockState) {
  struct Case {
    const char* show_in;
    bool locked;
    bool drawn;
  };
  const Case cases[] = {
      {"Lock", false, false}, {"Lock", true, true},     {"Unlock", false, true},
      {"Unlock", true, false}, {"Both", false, true},   {"Both", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.show_in) + (c.locked ? " locked" : " unlocked"));
    phone_.reset();
    boot();
    cpu(100, 104);
    ASSERT_EQ(controls().set("lock", {c.locked ? "on" : "off"}), "");
    start({{"Show In", c.show_in}});
    controls().wait(kPeriod);
    EXPECT_EQ(filled(kDefault), c.drawn ? 2 : 0);
  }
}

// Another program naming Loadbar as the receiver, with a sender text of its own that reads
// "Loadbar", takes no sample: only Loadbar's own text is its own.
TEST_F(LoadbarTest, ACommandFromAnotherProgramTakesNoSample) {
  boot();
  cpu(100, 104);
  start();
  ASSERT_EQ(filled(kDefault), 1);
  for (int i = 0; i < 5; ++i) send_ipc("LOADBAR", "Loadbar", 1);
  EXPECT_EQ(filled(kDefault), 1);
  // Its own pacing goes on as before.
  controls().wait(kPeriod);
  EXPECT_EQ(filled(kDefault), 2);
}

TEST_F(LoadbarTest, TheBannerShowsUntilTheHistoryFirstWraps) {
  boot();
  cpu(100, 104);
  start({{"XYXY Position", "10,60,39,69"}, {"Show copyright text at startup", "Yes"}});
  EXPECT_TRUE(banner());
  controls().wait(28 * kPeriod);
  EXPECT_TRUE(banner());  // 29 samples of 30
  controls().wait(kPeriod);
  EXPECT_FALSE(banner());
  controls().wait(kPeriod);
  EXPECT_FALSE(banner());

  phone_.reset();
  boot();
  start({{"XYXY Position", "10,60,39,69"}});
  EXPECT_FALSE(banner());
}

TEST_F(LoadbarTest, AReloadStartsTheHistoryAgainInTheNewRectangle) {
  boot();
  cpu(100, 104);
  start();
  // More samples than the new rectangle has columns: the history must start again.
  controls().wait(40 * kPeriod);
  ASSERT_EQ(filled(kDefault), 41);
  set_setting(settings_path("Loadbar"), "XYXY Position", "5,20,34,29");
  ASSERT_TRUE(controls().reconfig("4:\\zbin\\ETC\\loadbar.bcfg"));
  EXPECT_EQ(messages(), Rows{"Loadbar config updated!"});
  Rect small{5, 20, 30, 10};
  EXPECT_EQ(filled(small), 0);
  EXPECT_EQ(filled(kDefault), 0);
  controls().wait(31 * kPeriod);  // past a wrap of the smaller history
  EXPECT_EQ(heights(small), std::vector<int>(30, 10));
  EXPECT_EQ(filled(kDefault), 0);

  // Another program's settings file is not Loadbar's.
  ASSERT_TRUE(controls().reconfig("4:\\ZBin\\etc\\Voltico.bcfg"));
  EXPECT_EQ(messages(), Rows{"Loadbar config updated!"});
}

// On either family: a daemon beneath the idle screen that draws over it, and leaves nothing
// behind when the phone goes off.
TEST_P(LoadbarTest, DrawsBeneathTheIdleScreenOnEitherFamily) {
  boot_family();
  cpu(70, 104);
  start();
  controls().wait(3 * kPeriod);
  EXPECT_EQ(filled(kDefault), 4);
  EXPECT_EQ(texts(), Rows{"12:00"});
  controls().switch_off();
  EXPECT_TRUE(ended("Loadbar"));
}

PHONE_FAMILIES(LoadbarTest);

}  // namespace
