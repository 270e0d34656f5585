// Saverun: the program or Java application it starts when the screensaver comes, and how often.
#include <string>
#include <vector>

#include "../settings.h"
#include "family_fixture.h"

DEFINE_CONFIG(saverun_config, SAVERUN_CONFIG);

namespace {

using Rows = std::vector<std::string>;
using phonetest::Settings;

const int kCheckPeriod = 262;
const char kSaver[] = "0:\\ZBin\\screensavers\\Tickle.elf";

std::string default_block() { return std::string(reinterpret_cast<const char*>(&saverun_config), sizeof saverun_config); }

class SaverunTest : public phonetest::FamilyTest {
 protected:
  void start(const Settings& values = {}) {
    if (!phone_) boot();
    put_settings(settings_path("Saverun"), default_block(), values);
    ASSERT_TRUE(PhoneTest::start("Saverun"));
  }
  void screensaver(bool on) { ASSERT_EQ(controls().set("screensaver", {on ? "on" : "off"}), ""); }
  // What was started: the JAVA and EXEC lines and the programs' starts after Saverun's own.
  Rows started() {
    Rows out;
    for (const std::string& line : phone().log().lines())
      if (line.rfind("JAVA ", 0) == 0 || line.rfind("EXEC ", 0) == 0 || (line.rfind("START ", 0) == 0 && line != "START Saverun"))
        out.push_back(line);
    return out;
  }
};

TEST_F(SaverunTest, StartsTheChosenProgramAtTheFirstCheckThatSeesTheScreensaver) {
  struct Case {
    const char* what;
    Settings settings;
    Rows started;
  };
  const Case cases[] = {
      {"midlet by default", {}, {"JAVA 0:\\ZBin\\screensavers\\screensaver.jar"}},
      {"elf", {{"display", "elf"}, {"elf", kSaver}},
       {"EXEC 0:\\ZBin\\screensavers\\Tickle.elf -> Tickle", "START Tickle"}},
      {"a missing elf", {{"display", "elf"}}, {"EXEC 0:\\ZBin\\screensavers\\screensaver.elf -> none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    phone_.reset();
    boot();
    put_file(kSaver, "the phone image");
    start(c.settings);
    controls().wait(10 * kCheckPeriod);
    EXPECT_EQ(started(), Rows{});
    screensaver(true);
    controls().wait(kCheckPeriod - 1);
    EXPECT_EQ(started(), Rows{});
    controls().wait(1);
    EXPECT_EQ(started(), c.started);
    // Once only: a later screensaver period starts nothing, a missing file counts as started.
    screensaver(false);
    controls().wait(kCheckPeriod);
    screensaver(true);
    controls().wait(10 * kCheckPeriod);
    EXPECT_EQ(started(), c.started);
  }
}

TEST_F(SaverunTest, AScreensaverAlreadyOnStartsAtOnce) {
  boot();
  screensaver(true);
  start();
  EXPECT_EQ(started(), Rows{"JAVA 0:\\ZBin\\screensavers\\screensaver.jar"});
}

// On either family: the screensaver program runs over the idle screen.
TEST_P(SaverunTest, StartsTheBouncingClockOnEitherFamily) {
  boot_family();
  put_file(kSaver, "the phone image");
  start({{"display", "elf"}, {"elf", kSaver}});
  screensaver(true);
  controls().wait(kCheckPeriod);
  EXPECT_EQ(started(), (Rows{"EXEC 0:\\ZBin\\screensavers\\Tickle.elf -> Tickle", "START Tickle"}));
}

PHONE_FAMILIES(SaverunTest);

}  // namespace
