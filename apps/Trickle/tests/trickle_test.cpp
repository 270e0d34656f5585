// Trickle on the idle screen: its settings file, its figures, the connection count and when it
// draws.
#include <firmware/constants.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../settings.h"
#include "block.h"
#include "files/files.h"
#include "family_fixture.h"
#include "screens/idle_screen.h"
#include "screens/stand_in_app.h"
#include "screen/screen.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"

// The defaults as the program carries them.
DEFINE_CONFIG(trickle_config, TRICKLE_CONFIG);

namespace {

using Rows = std::vector<std::string>;
using Settings = std::vector<std::pair<std::string, std::string>>;

const char kDisk4File[] = "4:\\ZBin\\etc\\Trickle.bcfg";
const int kFirstPeriod = 100;
const int kPeriod = 786;

std::string default_block() { return std::string(reinterpret_cast<const char*>(&trickle_config), sizeof trickle_config); }

class TrickleTest : public phonetest::FamilyTest {
 protected:
  TrickleTest() {
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
  }
  // The settings file on disk 4: the defaults with these values changed, as bcfg sets them.
  void settings(const Settings& values) {
    put_file(kDisk4File, default_block());
    for (const auto& [name, value] : values) {
      std::string error;
      ASSERT_TRUE(bcfg::set_in_file(host_path(kDisk4File), name, value, error)) << error;
    }
  }
  void start() { ASSERT_TRUE(PhoneTest::start("Trickle")); }
  sim::GprsState& gprs() { return phone().state().gprs; }
  // The first refresh, or the next one.
  void refresh(int ticks = kPeriod) { controls().wait(uint64_t(ticks)); }
  // A message for the idle screen that no program knows: the hooks draw after it.
  void poke() {
    phone().tasks().post(MMI_CEPID, 0x7FFF, 0, nullptr, nullptr);
    phone().run_until_idle();
  }
  Rows texts() { return phone().screen().visible_texts(); }
  bool drawn(const std::string& text) {
    Rows rows = texts();
    return std::find(rows.begin(), rows.end(), text) != rows.end();
  }
};

TEST_F(TrickleTest, ReadsItsSettingsAndReplacesAShortFile) {
  settings({{"Monetary unit", "EUR"}, {"To show", "General"}});
  start();
  refresh(kFirstPeriod);
  EXPECT_EQ(texts(), (Rows{"12:00", "0 b", "0.00 EUR"}));

  phone_.reset();
  put_file(kDisk4File, std::string(10, 'x'));
  start();
  refresh(kFirstPeriod);
  EXPECT_EQ(read_file(kDisk4File), default_block());
  EXPECT_TRUE(drawn("0.00 hrn"));
}

TEST_F(TrickleTest, ShowsBytesAndCost) {
  struct Case {
    uint32_t bytes;
    const char* roubles;
    const char* kopecks;
    const char* size;
    const char* cost;
  };
  const Case cases[] = {
      {1023, "5", "15", "1023 b", "0.00 hrn"},
      {1024, "5", "15", "1 Kb", "0.00 hrn"},
      {1536, "5", "15", "1 Kb", "0.00 hrn"},
      {2097152, "5", "15", "2048 Kb", "10.30 hrn"},
      {1048576, "1", "15", "1024 Kb", "1.15 hrn"},  // whole hundredths, not a rounded-down 1.1499...
      {1048575, "1", "15", "1023 Kb", "1.14 hrn"},
      {4294967295u, "999", "99", "4194303 Kb", "4095959.03 hrn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    phone_.reset();
    settings({{"To show", "General"}, {"Price of 1 MB traffic, roubles", c.roubles}, {"Copecks", c.kopecks}});
    boot();
    gprs().moved = c.bytes;
    start();
    refresh(kFirstPeriod);
    EXPECT_EQ(texts(), (Rows{"12:00", c.size, c.cost}));
  }
}

TEST_F(TrickleTest, CountsTheCurrentOrLastConnection) {
  settings({{"To show", "Last session"}});
  boot();
  gprs().moved = 5000;
  start();
  refresh(kFirstPeriod);
  EXPECT_EQ(texts(), (Rows{"12:00", "0 b", "0.00 hrn"}));

  gprs().connected = true;  // counting starts from the counter as it is now
  refresh();
  gprs().moved += 3 * 1024;
  refresh();
  EXPECT_EQ(texts(), (Rows{"12:00", "3 Kb", "0.01 hrn"}));

  gprs().connected = false;
  gprs().moved += 100000;
  refresh();
  EXPECT_EQ(texts(), (Rows{"12:00", "3 Kb", "0.01 hrn"}));

  gprs().connected = true;  // a new connection starts again from zero
  refresh();
  EXPECT_TRUE(drawn("0 b"));
  EXPECT_TRUE(drawn("0.00 hrn"));
}

TEST_F(TrickleTest, DrawsOnlyOverTheVisibleIdleScreen) {
  settings({{"To show", "General"}});
  start();
  refresh(kFirstPeriod);
  ASSERT_TRUE(drawn("0 b"));

  // Another application on top: the figures are kept up to date but not drawn.
  int other = sim::open_other_app(phone());
  gprs().moved = 2048;
  refresh();
  EXPECT_EQ(texts(), Rows{});
  sim::close_other_app(phone(), other);
  EXPECT_EQ(texts(), Rows{"12:00"});
  refresh();
  EXPECT_EQ(texts(), (Rows{"12:00", "2 Kb", "0.01 hrn"}));

  // During a screensaver, or with GPRS switched off, nothing is drawn but the figures are kept
  // up to date: the next message after it shows them.
  for (bool* condition : {&phone().state().modes.screensaver, &gprs().enabled}) {
    SCOPED_TRACE(condition == &gprs().enabled ? "GPRS off" : "screensaver");
    *condition = !*condition;
    gprs().moved += 1024;
    refresh();
    std::string size = std::to_string(gprs().moved / 1024) + " Kb";
    EXPECT_FALSE(drawn(size));
    *condition = !*condition;
    poke();
    EXPECT_TRUE(drawn(size));
  }
}

TEST_F(TrickleTest, ReloadsOnEveryReconfigurationMessage) {
  settings({{"To show", "General"}});
  start();
  refresh(kFirstPeriod);
  std::string error;
  ASSERT_TRUE(bcfg::set_in_file(host_path(kDisk4File), "Monetary unit", "EUR", error)) << error;
  ASSERT_TRUE(controls().reconfig("0:\\ZBin\\etc\\Another.bcfg"));  // no comparison here
  refresh(kFirstPeriod);  // the refresh starts over
  EXPECT_TRUE(drawn("0.00 EUR"));
}

// On either family: the figures on the idle screen, and the unload when the phone goes off.
TEST_P(TrickleTest, SwitchingOffClosesTheIdleScreenThenReleasesTrickle) {
  boot_family();
  start();
  refresh(kFirstPeriod);
  Rows rows = texts();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{"0 b", "0 b", "0.00 hrn", "0.00 hrn", "12:00"}));
  controls().switch_off();
  const Rows& log = phone().log().lines();
  auto closed = std::find(log.begin(), log.end(), "IDLE closed");
  auto ended = std::find(log.begin(), log.end(), "END Trickle");
  ASSERT_NE(ended, log.end());
  EXPECT_LT(closed, ended);
  EXPECT_EQ(phone().tasks().find_csm(phone().tasks().idle_csm_id()), nullptr);
}

PHONE_FAMILIES(TrickleTest);

}  // namespace
