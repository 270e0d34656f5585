// Glowa: the lights the phone records, as the keys and the settings switch them.
#include <firmware/constants.h>

#include "../settings.h"
#include "block.h"
#include "effects/effects.h"
#include "family_fixture.h"
#include "state/phone_state.h"
#include "controls/reconfig.h"

// The defaults as the program carries them.
DEFINE_CONFIG(glowa_config, GLOWA_CONFIG);

namespace {

using Ticks = std::vector<uint64_t>;

const char kSettings[] = "4:\\ZBin\\etc\\Glowa.bcfg";
const int kDisplay = 0, kKeyboard = 1, kDynamic = 2, kFlash = 4;

class GlowaTest : public phonetest::FamilyTest {
 protected:
  GlowaTest() { make_folder("4:\\ZBin\\etc"); }

  void start() { ASSERT_TRUE(PhoneTest::start("Glowa")); }
  const sim::Lights& lights() { return phone().state().lights; }
  std::vector<sim::LightCall> light_calls() { return phone().effects().of<sim::LightCall>(); }
  // When the light was set since call `from`, and that it was always set to `level`.
  Ticks set_at(int light, int level, size_t from = 0) {
    Ticks ticks;
    std::vector<sim::LightCall> all = light_calls();
    for (size_t i = from; i < all.size(); ++i)
      if (const sim::LightCall& c = all[i]; c.light == light) {
        EXPECT_EQ(c.level, level) << "light " << light << " at tick " << c.tick;
        ticks.push_back(c.tick);
      }
    return ticks;
  }
  size_t calls() { return light_calls().size(); }
  bool running() { return phone().log().with("END").empty(); }
};

TEST_F(GlowaTest, DefaultsSwitchDisplayAndFlashOnAndReapplyThemEvery100Ticks) {
  start();
  controls().wait(250);
  for (int light : {kDisplay, kFlash}) EXPECT_EQ(set_at(light, 100), (Ticks{0, 100, 200})) << light;
  for (int light : {kKeyboard, kDynamic}) EXPECT_EQ(set_at(light, 0), (Ticks{0, 100, 200})) << light;
  EXPECT_EQ(light_calls().front(), (sim::LightCall{0, kDisplay, 1, 100, 0}));
}

TEST_F(GlowaTest, KeysToggleEachLight) {
  start();
  struct Case {
    int key, light;
  } cases[] = {{'*', kDisplay}, {'0', kKeyboard}, {'#', kDynamic}, {'9', kFlash}};
  for (const Case& c : cases) {
    int before = lights().level(c.light);
    controls().key(c.key);
    EXPECT_EQ(lights().level(c.light), 100 - before) << c.key;
    controls().key(c.key);
    EXPECT_EQ(lights().level(c.light), before) << c.key;
    controls().longpress(c.key);  // the press and the long press each toggle; the release does not
    EXPECT_EQ(lights().level(c.light), before) << c.key;
  }
}

TEST_F(GlowaTest, FiveStopsAndRestartsTheReapplying) {
  start();
  controls().key('5');
  size_t stopped = calls();
  controls().wait(500);
  EXPECT_EQ(calls(), stopped);
  controls().key('5');
  controls().wait(100);
  EXPECT_EQ(calls(), stopped + 8) << "applied at the key and again 100 ticks later";
  EXPECT_TRUE(running());
}

// On either family: the black screen with its banner and hints. Closing with the re-applying
// on: the pending timer goes with the program.
TEST_P(GlowaTest, ClosingSwitchesTheFlashOffAndLeavesTheDisplayLight) {
  boot_family();
  start();
  expect_family_screen("black_screen");
  controls().key('#');
  controls().wait(50);
  controls().key(RED_BUTTON);
  EXPECT_FALSE(running());
  EXPECT_EQ(lights().level(kDisplay), 100);
  EXPECT_EQ(lights().level(kDynamic), 0);
  EXPECT_EQ(lights().level(kFlash), 0);
  controls().wait(500);
}

TEST_F(GlowaTest, LeftSoftKeyShowsTheHelp) {
  start();
  size_t before = calls();
  controls().key(LEFT_SOFT);
  auto msgs = phone().log().with("MSG");
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0],
            "MSG 0 Управление:\r *,0,#,9 - вкл./выкл. режимов подсветки\r 5 - вкл./выкл. автообновления режима "
            "подсветки(вечный фонарь)");
  EXPECT_EQ(calls(), before) << "the help applies no light";
}

// A period of 0 from the settings file re-applies every tick instead of spinning; one past the
// record's maximum, as a hand-edited file may hold, is the maximum.
TEST_F(GlowaTest, UpdatePeriodOutsideItsRange) {
  struct Case {
    uint32_t period;
    uint64_t ticks;
  } cases[] = {{0, 1}, {0x80000000u, 6000}, {6001, 6000}};
  for (const Case& c : cases) {
    auto block = glowa_config;
    block.blink_delay.value = c.period;
    put_file(kSettings, std::string(reinterpret_cast<const char*>(&block), sizeof block));
    boot();
    start();
    controls().wait(3 * c.ticks);
    EXPECT_EQ(set_at(kDisplay, 100), (Ticks{0, c.ticks, 2 * c.ticks, 3 * c.ticks})) << c.period;
    controls().key(RED_BUTTON);
  }
}

PHONE_FAMILIES(GlowaTest);

// The settings editor's message for Glowa's file: the new period takes effect after the pending
// re-apply; a message for another file changes nothing.
TEST_F(GlowaTest, ReloadsItsSettingsWhenTold) {
  start();
  std::string error;
  ASSERT_TRUE(bcfg::set_in_file(host_path(kSettings), "Illu update freq (1/100 sec)", "30", error)) << error;
  ASSERT_TRUE(controls().reconfig("4:\\ZBin\\etc\\Other.bcfg"));
  phone().run_until_idle();
  EXPECT_EQ(phone().log().with("MSG"), std::vector<std::string>{});
  ASSERT_TRUE(controls().reconfig("4:\\zbin\\ETC\\glowa.bcfg"));
  phone().run_until_idle();
  EXPECT_EQ(phone().log().with("MSG"), std::vector<std::string>{"MSG 1 Glowa config updated!"});
  controls().wait(170);
  EXPECT_EQ(set_at(kDisplay, 100), (Ticks{0, 100, 130, 160}));
}

}  // namespace
