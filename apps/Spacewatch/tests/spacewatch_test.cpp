// Spacewatch: the free share of disks 0 and 4 against their limits, the message it shows, and
// how often.
#include <string>
#include <vector>

#include "../settings.h"
#include "family_fixture.h"
#include "files/files.h"

// The same macro list as the program's, so the test holds the program's own defaults.
DEFINE_CONFIG(spacewatch_config, SPACEWATCH_CONFIG);

namespace {

using Rows = std::vector<std::string>;
using phonetest::Settings;

const int kInterval = 10000;

// The default block as raw bytes, for put_settings to write together with the named `values`.
std::string default_block() {
  return std::string(reinterpret_cast<const char*>(&spacewatch_config), sizeof spacewatch_config);
}

class SpacewatchTest : public phonetest::FamilyTest {
 protected:
  // It boots only when no phone exists yet, so disk sizes set by space() beforehand stay on the
  // phone that runs the program.
  void start(const Settings& values = {}) {
    if (!phone_) boot();
    put_settings(settings_path("Spacewatch"), default_block(), values);
    ASSERT_TRUE(PhoneTest::start("Spacewatch"));
  }
  // Sizes go as decimal strings, so totals above 2^31 can be given; any reply but an empty one
  // fails the test.
  void space(int drive, const std::string& free_bytes, const std::string& total) {
    if (!phone_) boot();
    ASSERT_EQ(controls().set("space", {std::to_string(drive), free_bytes, total}), "");
  }
};

TEST_F(SpacewatchTest, ComparesEachDiskWithItsOwnLimit) {
  struct Case {
    const char* what;
    const char* free0;
    const char* total0;
    const char* free4;
    const char* total4;
    Settings settings;
    Rows messages;
  };
  // The default limits are 3 for disk 0 and 5 for disk 4. In "2.99 % counts as 2", 2999 / (100000
  // / 100) = 2, which is under 3. With 4000000000 the share is 40000000 / 40000000 = 1. A total of
  // 99 gives 99 / 100 = 0, so there is no share to compare. "Limit (%)#2" names the second setting
  // that has this label.
  const Case cases[] = {
      {"2 % against 3", "2000", "100000", "0", "100000", {}, {"Low disk space\n0:\\"}},
      {"equal to the limit", "3000", "100000", "0", "100000", {}, {}},
      {"2.99 % counts as 2", "2999", "100000", "0", "100000", {}, {"Low disk space\n0:\\"}},
      {"disk 4 off by default", "50000", "100000", "0", "100000", {}, {}},
      {"disk 4 against its own 5", "4000", "100000", "4000", "100000", {{"Disk 4", "on"}}, {"Low disk space\n4:\\"}},
      {"both low", "1000", "100000", "1000", "100000", {{"Disk 4", "on"}},
       {"Low disk space\n0:\\", "Low disk space\n4:\\"}},
      {"disk 0 off", "1000", "100000", "50000", "100000", {{"Disk 0", "off"}, {"Disk 4", "on"}}, {}},
      {"limits set", "9000", "100000", "9000", "100000", {{"Disk 4", "on"}, {"Limit (%)", "10"}, {"Limit (%)#2", "9"}},
       {"Low disk space\n0:\\"}},
      {"a total under 100 bytes", "0", "99", "0", "100000", {}, {}},
      {"sizes above 2^31", "40000000", "4000000000", "0", "100000", {}, {"Low disk space\n0:\\"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh phone for each case, so messages from earlier cases do not count.
    phone_.reset();
    space(0, c.free0, c.total0);
    space(4, c.free4, c.total4);
    start(c.settings);
    EXPECT_EQ(messages(), c.messages);
  }
}

TEST_F(SpacewatchTest, WarnsAgainAfterEveryIntervalWhileLow) {
  space(0, "2000", "100000");
  start();
  EXPECT_EQ(messages().size(), 1u);
  // The first check runs at start. The next one comes exactly one interval later, and none comes a
  // tick before it.
  controls().wait(kInterval - 1);
  EXPECT_EQ(messages().size(), 1u);
  controls().wait(1);
  EXPECT_EQ(messages().size(), 2u);
  controls().wait(kInterval);
  EXPECT_EQ(messages().size(), 3u);
  // With room again it keeps quiet, and checks on.
  space(0, "50000", "100000");
  // While there is room the checks stay quiet but the timer keeps running, so a low disk later is
  // warned about at the next tick.
  controls().wait(3 * kInterval);
  EXPECT_EQ(messages().size(), 3u);
  space(0, "1000", "100000");
  controls().wait(kInterval);
  EXPECT_EQ(messages().size(), 4u);
}

TEST_F(SpacewatchTest, AnAbsentDiskIsSkipped) {
  boot();
  phone().files().set_drive_missing(4, true);
  space(0, "1000", "100000");
  start({{"Disk 4", "on"}});
  EXPECT_EQ(messages(), Rows{"Low disk space\n0:\\"});
}

// The message is the settings file's text: only its first "%d" and "%%" mean anything.
TEST_F(SpacewatchTest, TheMessageIsNeverAFormat) {
  // "%99d" and "%n" are not a bare "%d", so they stay as written. "%%" becomes "%", and only the
  // first "%d" becomes the disk. A lone trailing '%' stays. 63 characters fill the 64-byte message
  // exactly.
  const std::pair<std::string, std::string> cases[] = {
      {"%s%99d%n", "%s%99d%n"},
      {"Disk %d: %d%% %x %", "Disk 0: %d% %x %"},
      {"%%d %d", "%d 0"},
      {std::string(63, 'x'), std::string(63, 'x')},
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(text);
    phone_.reset();
    space(0, "1000", "100000");
    start({{"Message", text}});
    EXPECT_EQ(messages(), Rows{shown});
  }
}

// On either family: the warning, and nothing left behind when the phone goes off.
TEST_P(SpacewatchTest, WarnsOnEitherFamily) {
  // Boots the family named by the test parameter.
  boot_family();
  space(0, "2000", "100000");
  start();
  EXPECT_EQ(messages(), Rows{"Low disk space\n0:\\"});
  controls().switch_off();
}

PHONE_FAMILIES(SpacewatchTest);

}  // namespace
