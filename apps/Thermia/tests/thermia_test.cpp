// Thermia: the picture of the scale for each battery temperature, and when it samples and draws.
#include <string>
#include <vector>

#include "../settings.h"
#include "family_fixture.h"
#include "picture_check.h"
#include "screen/screen.h"

DEFINE_CONFIG(thermia_config, THERMIA_CONFIG);

namespace {

using phonetest::Settings;

const int kSamplePeriod = 100;
const int kX = 100, kY = 30;
const int kFirst = 1368, kCount = 14;

std::string default_block() { return std::string(reinterpret_cast<const char*>(&thermia_config), sizeof thermia_config); }

// Tenths of a kelvin as the battery reports them: Thermia takes 0 degrees as 2730.
std::string raw(int tenths_celsius) { return std::to_string(2730 + tenths_celsius); }

class ThermiaTest : public phonetest::FamilyTest {
 protected:
  void start(const Settings& values = {}) {
    if (!phone_) boot();
    put_settings(settings_path("Thermia"), default_block(), values);
    ASSERT_TRUE(PhoneTest::start("Thermia"));
  }
  void temperature(int tenths_celsius) { ASSERT_EQ(controls().set("temperature", {raw(tenths_celsius)}), ""); }
  // The next sample, and a message for the idle screen to draw after.
  void sample() {
    controls().wait(kSamplePeriod);
    poke();
  }
  void poke() { controls().post(0x7FFF); }
  // The picture of the scale shown at Thermia's place, or 0.
  int shown(int first = kFirst, int count = kCount) {
    for (int n = first; n < first + count; ++n)
      if (phonetest::shows_picture(phone().screen(), n, kX, kY)) return n;
    return 0;
  }
};

TEST_F(ThermiaTest, OnePicturePerStepBelowAndAboveTheRange) {
  struct Case {
    int tenths;
    int picture;
  };
  const Case cases[] = {
      {192, 1368}, {207, 1368}, {208, 1369}, {250, 1371}, {383, 1379}, {384, 1380},
      {385, 1380},  // above the range: 14 - 2
      {400, 1380}, {191, 1381},  // below it: 14 - 1
      {150, 1381}, {-50, 1381},  // below 0 degrees is below the range too
      {-2730, 1381}, {2000, 1380},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tenths);
    temperature(c.tenths);
    sample();
    EXPECT_EQ(shown(), c.picture);
  }
}

TEST_F(ThermiaTest, TheIndexStaysInsideTheRun) {
  struct Case {
    const char* what;
    Settings settings;
    int tenths;
    int picture;  // 0: nothing drawn
  };
  const Case cases[] = {
      {"one picture, above", {{"number of icons", "1"}}, 400, 1368},
      {"one picture, within", {{"number of icons", "1"}}, 300, 1368},
      {"one picture, below", {{"number of icons", "1"}}, 100, 1368},
      {"three over a wide range", {{"number of icons", "3"}}, 383, 1370},
      {"no pictures", {{"number of icons", "0"}}, 250, 0},
      {"another first picture", {{"first icon", "1369"}, {"number of icons", "13"}}, 192, 1369},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    phone_.reset();
    start(c.settings);
    temperature(c.tenths);
    sample();
    EXPECT_EQ(shown(kFirst, kCount), c.picture);
  }
}

TEST_F(ThermiaTest, NothingChangesWhileLocked) {
  start();
  temperature(250);
  sample();
  ASSERT_EQ(shown(), 1371);
  ASSERT_EQ(controls().set("lock", {"on"}), "");
  temperature(400);
  sample();
  EXPECT_EQ(shown(), 0);  // not drawn while locked
  controls().wait(10 * kSamplePeriod);
  ASSERT_EQ(controls().set("lock", {"off"}), "");
  poke();
  EXPECT_EQ(shown(), 1371);  // nor sampled
  sample();
  EXPECT_EQ(shown(), 1380);
}

// On either family: the default place and scale, and the idle screen's own texts stay.
TEST_P(ThermiaTest, ShowsTheScaleOnEitherFamily) {
  boot_family();
  temperature(250);
  start();
  sample();
  EXPECT_EQ(shown(), 1371);
  EXPECT_EQ(texts(), std::vector<std::string>{"12:00"});
  controls().switch_off();
}

PHONE_FAMILIES(ThermiaTest);

}  // namespace
