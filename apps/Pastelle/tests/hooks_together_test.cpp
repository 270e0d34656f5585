// Pastelle and Trickle hooked on one idle screen: both draw, in hook order; the reconfiguration
// message reaches both; switching off closes the idle screen before releasing either.
#include <algorithm>
#include <string>
#include <vector>

#include "screens/idle_screen.h"
#include "pastelle_fixture.h"
#include "tasks/tasks.h"

namespace {

using Rows = std::vector<std::string>;

class HooksTogether : public PastelleFixture {};

// At their default places Pastelle's box lies over Trickle's whole count and, on the smaller
// screen, over the clock. Pastelle draws its outlined text over them without erasing the box:
// everything stays readable.
TEST_P(HooksTogether, BothDrawAndTheLastHookedDrawsLast) {
  paste("0:\\Misc", "Buy milk");
  boot_family();
  start("Trickle");
  start("Pastelle");
  controls().wait(1000);
  Rows rows = texts();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{"0 b", "0 b", "0.00 hrn", "0.00 hrn", "12:00", "Buy milk"}));
  expect_family_screen("trickle_and_pastelle");
}

TEST_F(HooksTogether, ReconfigurationReachesTheHooksFurtherDown) {
  paste("0:\\Misc", "old folder");
  paste("4:\\Notes", "new folder");
  start("Pastelle");
  start("Trickle");  // Trickle's handler now comes first; it reloads on every such message
  controls().wait(kFirstPeriod);
  set(kPastelleFile, "Dir of \"paste.tmo\"", "4:\\Notes");
  ASSERT_TRUE(controls().reconfig(kPastelleFile));
  Rows rows = texts();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "new folder"), rows.end());
}

TEST_P(HooksTogether, SwitchingOffClosesTheIdleScreenBeforeEachImageIsReleased) {
  boot_family();
  start("Trickle");
  start("Pastelle");
  controls().wait(1000);
  controls().switch_off();
  const Rows& log = phone().log().lines();
  auto closed = std::find(log.begin(), log.end(), "IDLE closed");
  auto trickle = std::find(log.begin(), log.end(), "END Trickle");
  auto pastelle = std::find(log.begin(), log.end(), "END Pastelle");
  ASSERT_NE(pastelle, log.end());
  EXPECT_LT(closed, trickle);
  EXPECT_LT(trickle, pastelle);
  EXPECT_EQ(phone().tasks().find_csm(phone().tasks().idle_csm_id()), nullptr);
}

PHONE_FAMILIES(HooksTogether);

}  // namespace
