// Voltico: the picture for each charger state, the sound with its vibration on a change, and when
// each comes.
#include <string>
#include <vector>

#include "../settings.h"
#include "family_fixture.h"
#include "picture_check.h"
#include "screen/screen.h"
#include "screens/stand_in_app.h"

DEFINE_CONFIG(voltico_config, VOLTICO_CONFIG);

namespace {

using Rows = std::vector<std::string>;
using phonetest::Settings;

const int kSamplePeriod = 100;
const int kX = 115, kY = 51;

std::string default_block() { return std::string(reinterpret_cast<const char*>(&voltico_config), sizeof voltico_config); }

class VolticoTest : public phonetest::FamilyTest {
 protected:
  void start(const Settings& values = {}) {
    if (!phone_) boot();
    put_settings(settings_path("Voltico"), default_block(), values);
    ASSERT_TRUE(PhoneTest::start("Voltico"));
  }
  void charger(int state) { ASSERT_EQ(controls().set("charger", {std::to_string(state)}), ""); }
  void poke() { controls().post(0x7FFF); }
  // The next sample, and a message for the idle screen to draw after.
  void sample() {
    controls().wait(kSamplePeriod);
    poke();
  }
  // Which of the four default pictures shows at Voltico's place, or 0.
  int shown() {
    for (int n = 1900; n <= 1903; ++n)
      if (phonetest::shows_picture(phone().screen(), n, kX, kY)) return n;
    return 0;
  }
  Rows sounds() {
    Rows out = phone().log().with("SOUND");
    Rows fresh(out.begin() + long(sounds_seen_), out.end());
    sounds_seen_ = out.size();
    return fresh;
  }
  size_t sounds_seen_ = 0;
};

// One phone through a row of charger states: the picture of each, and the sound of a change,
// played once.
TEST_F(VolticoTest, EachChargerStateHasItsPictureAndSound) {
  struct Step {
    int charger;
    int picture;
    Rows sounds;
  };
  const Step steps[] = {
      {0, 1900, {}},
      {2, 1902, {"SOUND builtin 48 vibra 100 255 1"}},  // "Vibra Duration" 500 as the byte's most
      {2, 1902, {}},
      {3, 1903, {}},  // "Charged Sound" 0 is silent
      {4, 1903, {}},  // no such state
      {200, 1903, {}},
      {0, 1900, {"SOUND builtin 50 vibra 100 255 1"}},
      {1, 1901, {}},
  };
  start();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.charger);
    charger(s.charger);
    sample();
    EXPECT_EQ(shown(), s.picture);
    EXPECT_EQ(sounds(), s.sounds);
    poke();
    EXPECT_EQ(sounds(), Rows{});
  }
}

TEST_F(VolticoTest, TheChangeComesWithinOneSample) {
  start();
  charger(2);
  controls().wait(kSamplePeriod - 1);
  poke();
  EXPECT_EQ(shown(), 1900);
  EXPECT_EQ(sounds(), Rows{});
  controls().wait(1);
  poke();
  EXPECT_EQ(shown(), 1902);
  EXPECT_EQ(sounds(), Rows{"SOUND builtin 48 vibra 100 255 1"});
}

TEST_F(VolticoTest, TheSettingsChooseWhatIsShownAndHeard) {
  struct Case {
    const char* what;
    Settings settings;
    int charger;
    bool drawn;  // the state's picture
    Rows sounds;
  };
  const Case cases[] = {
      {"picture 0", {{"Charging Icon", "0"}}, 2, false, {"SOUND builtin 48 vibra 100 255 1"}},
      {"the fourth picture, named as the third", {{"Charging Icon#2", "1901"}}, 3, true, {}},
      {"sound 0", {{"Charge Sound", "0"}}, 2, true, {}},
      {"vibration", {{"Vibra Frequency", "7"}, {"Vibra Duration", "200"}, {"Vibra If Vibra Off", "No"}}, 2, true,
       {"SOUND builtin 48 vibra 7 200 0"}},
      {"vibration of 255", {{"Vibra Duration", "255"}}, 2, true, {"SOUND builtin 48 vibra 100 255 1"}},
      {"vibration of 256", {{"Vibra Duration", "256"}}, 2, true, {"SOUND builtin 48 vibra 100 255 1"}},
      {"vibration of 5000", {{"Vibra Duration", "5000"}}, 2, true, {"SOUND builtin 48 vibra 100 255 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    phone_.reset();
    start(c.settings);
    sounds_seen_ = 0;
    charger(c.charger);
    sample();
    EXPECT_EQ(shown(), c.drawn ? (c.charger == 3 ? 1901 : 1902) : 0);
    EXPECT_EQ(sounds(), c.sounds);
  }
}

TEST_F(VolticoTest, AChangeUnderAnotherApplicationSoundsWhenTheIdleScreenIsBack) {
  start();
  poke();
  int other = sim::open_other_app(phone());
  charger(2);
  controls().wait(5 * kSamplePeriod);
  poke();
  EXPECT_EQ(sounds(), Rows{});
  EXPECT_EQ(shown(), 0);
  sim::close_other_app(phone(), other);
  poke();
  EXPECT_EQ(sounds(), Rows{"SOUND builtin 48 vibra 100 255 1"});
  EXPECT_EQ(shown(), 1902);
}

// Kept as the program always did: a state other than 0 at the start is a change at the first
// sample.
TEST_F(VolticoTest, AChargerPluggedBeforeTheStartSoundsAtTheFirstSample) {
  boot();
  charger(2);
  start();
  poke();
  EXPECT_EQ(shown(), 1900);
  sample();
  EXPECT_EQ(shown(), 1902);
  EXPECT_EQ(sounds(), Rows{"SOUND builtin 48 vibra 100 255 1"});
}

// A hook installed earlier that keeps a message from the idle screen leaves the wallpaper
// unpainted: Voltico's erase must cover the larger old picture as well as the new one.
TEST_F(VolticoTest, TheEraseCoversTheOldPictureToo) {
  boot();
  ASSERT_TRUE(PhoneTest::start("Loadglyph"));  // keeps message 0x1B7 with 2 from the idle screen
  start({{"Charging Icon", "1368"}});           // a thermometer, 9 x 24, over the 16 x 9 battery
  charger(2);
  sample();
  ASSERT_TRUE(phonetest::shows_picture(phone().screen(), 1368, kX, kY));
  const sim::Rgba ink{255, 0, 255, 100};
  phone().screen().fill(kX, kY, kX + 15, kY + 23, ink);  // stands for the old picture's remnant
  charger(3);
  controls().wait(kSamplePeriod);
  controls().post(0x1B7, 2);
  EXPECT_EQ(shown(), 1903);
  uint16_t remnant = sim::rgb565(255, 0, 255);
  for (int y = kY; y <= kY + 23; ++y)
    for (int x = kX; x <= kX + 15; ++x) ASSERT_NE(phone().screen().pixel(x, y), remnant) << x << "," << y;
}

// On either family: the picture at its place and the sound of a change.
TEST_P(VolticoTest, ShowsTheChargeStateOnEitherFamily) {
  boot_family();
  start();
  charger(2);
  sample();
  EXPECT_EQ(shown(), 1902);
  EXPECT_EQ(sounds(), Rows{"SOUND builtin 48 vibra 100 255 1"});
  controls().switch_off();
}

PHONE_FAMILIES(VolticoTest);

}  // namespace
