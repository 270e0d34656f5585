// Editgrab: the green key on the unlocked idle screen opens the call lists; every other key, and
// the green key anywhere else or locked, goes where it went before. And beside the start menu's
// own splice of the idle GUI, in either order.
#include <algorithm>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "family_fixture.h"
#include "screens/stand_in_app.h"

namespace {

using Rows = std::vector<std::string>;

const int kLongPressTicks = 108;

// The CALLLIST, KEY and SCREEN lines of the phone's log from line `seen` on; `seen` moves past them.
Rows key_lines(sim::Phone& phone, size_t& seen) {
  Rows out;
  const Rows& log = phone.log().lines();
  for (size_t i = seen; i < log.size(); ++i)
    if (log[i].rfind("CALLLIST ", 0) == 0 || log[i].rfind("KEY ", 0) == 0 || log[i].rfind("SCREEN ", 0) == 0)
      out.push_back(log[i]);
  seen = log.size();
  return out;
}

// The first n rows (fewer when there are fewer).
Rows head(const Rows& rows, size_t n) { return Rows(rows.begin(), rows.begin() + long(std::min(n, rows.size()))); }

class EditgrabTest : public phonetest::FamilyTest {
 protected:
  void start() {
    if (!phone_) boot();
    ASSERT_TRUE(PhoneTest::start("Editgrab"));
  }
  // A message for the idle screen: the hooks see it and splice the idle GUI.
  void poke() { controls().post(0x7FFF); }
  Rows keys() { return key_lines(phone(), seen_); }
  void lock(bool on) { ASSERT_EQ(controls().set("lock", {on ? "on" : "off"}), ""); }
  size_t seen_ = 0;
};

TEST_F(EditgrabTest, TheGreenKeyOpensTheCallListsListZeroOnTop) {
  start();
  poke();
  keys();
  controls().key(GREEN_BUTTON);
  EXPECT_EQ(keys(), (Rows{"CALLLIST 2", "SCREEN calls2", "CALLLIST 1", "SCREEN calls1", "CALLLIST 0",
                          "SCREEN calls0", "KEY calls0 404 11"}));
  // The lists close as the phone's screens do, list 0 first.
  controls().key(RED_BUTTON);
  controls().key(RED_BUTTON);
  controls().key(RED_BUTTON);
  keys();
  controls().key(GREEN_BUTTON);
  Rows again = keys();
  EXPECT_EQ(head(again, 1), Rows{"CALLLIST 2"});
}

TEST_F(EditgrabTest, EveryOtherKeyReachesTheIdleScreensOwnHandler) {
  start();
  poke();
  keys();
  // Locked, the green key is the idle screen's.
  lock(true);
  controls().key(GREEN_BUTTON);
  EXPECT_EQ(keys(), (Rows{"KEY idle 403 11", "KEY idle 404 11"}));
  // Its long press and release: pressed while locked, unlocked while held.
  controls().press(GREEN_BUTTON);
  lock(false);
  controls().wait(kLongPressTicks);
  controls().release(GREEN_BUTTON);
  EXPECT_EQ(keys(), (Rows{"KEY idle 403 11", "KEY idle 405 11", "KEY idle 404 11"}));
  // Other keys.
  controls().key('5');
  controls().key(ENTER_BUTTON);
  EXPECT_EQ(keys(), (Rows{"KEY idle 403 53", "KEY idle 404 53", "KEY idle 403 26", "KEY idle 404 26"}));
}

TEST_F(EditgrabTest, OtherApplicationsKeepTheGreenKey) {
  start();
  poke();
  int other = sim::open_other_app(phone());
  keys();
  controls().key(GREEN_BUTTON);
  for (const std::string& line : keys()) EXPECT_EQ(line.rfind("CALLLIST", 0), std::string::npos) << line;
  sim::close_other_app(phone(), other);
  keys();
  controls().key(GREEN_BUTTON);
  Rows back = keys();
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front(), "CALLLIST 2");
}

// The start menu in its idle-GUI mode splices the same record. Each program splices the idle GUI
// once, so after any number of messages the chain is Editgrab, start menu, phone or the other
// way round: the green key opens the call lists once, the menu's open key (the red key) opens the
// menu, and the menu's kill key leaves no fault whichever program came first.
class WithTheStartMenu : public phonetest::PhoneTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool editgrab_first() const { return GetParam(); }
  void start(const std::string& name) { ASSERT_TRUE(PhoneTest::start(name)); }
  void poke() { controls().post(0x7FFF); }
  Rows keys() { return key_lines(phone(), seen_); }
  bool menu_open() {
    Rows t = texts();
    return !(t.size() == 1 && t[0] == "12:00");
  }
  bool ended(const std::string& program) {
    for (const std::string& line : phone().log().with("END"))
      if (line == "END " + program) return true;
    return false;
  }
  size_t seen_ = 0;
};

TEST_P(WithTheStartMenu, BothKeysWorkInEitherOrder) {
  // Quickfan's settings file in the idle-GUI mode.
  make_folder("4:\\ZBin\\etc");
  boot();
  start("Quickfan");
  phone_.reset();
  set_setting(settings_path("Quickfan7"), "Key hook mode", "IdleGuiHook");
  boot();
  const char* first = editgrab_first() ? "Editgrab" : "Quickfan";
  const char* second = editgrab_first() ? "Quickfan" : "Editgrab";
  start(first);
  poke();
  start(second);
  for (int i = 0; i < 100; ++i) poke();
  keys();
  controls().key(GREEN_BUTTON);
  Rows lists = keys();
  EXPECT_EQ(head(lists, 6),
            (Rows{"CALLLIST 2", "SCREEN calls2", "CALLLIST 1", "SCREEN calls1", "CALLLIST 0", "SCREEN calls0"}));
  for (int i = 0; i < 3; ++i) controls().key(RED_BUTTON);
  poke();
  ASSERT_FALSE(menu_open());

  controls().key(RED_BUTTON);
  EXPECT_TRUE(menu_open());
  controls().key('*');  // the kill key
  poke();
  // Quickfan leaves when its splice is on top, and otherwise stays and says so.
  bool stays = !editgrab_first();
  EXPECT_EQ(ended("Quickfan"), !stays);
  Rows said = messages();
  EXPECT_EQ(!said.empty() && said.back().rfind("Quickfan stays loaded", 0) == 0, stays);

  for (int i = 0; i < 100; ++i) poke();
  keys();
  controls().key(GREEN_BUTTON);
  lists = keys();
  EXPECT_EQ(head(lists, 1), Rows{"CALLLIST 2"});
  for (int i = 0; i < 3; ++i) controls().key(RED_BUTTON);
  poke();
  if (stays) {
    controls().key(RED_BUTTON);
    EXPECT_TRUE(menu_open());
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, WithTheStartMenu, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "EditgrabFirst" : "QuickfanFirst";
                         });

// On either family: the call lists from the idle screen.
TEST_P(EditgrabTest, OpensTheCallListsOnEitherFamily) {
  boot_family();
  start();
  poke();
  keys();
  controls().key(GREEN_BUTTON);
  Rows lists = keys();
  EXPECT_EQ(head(lists, 5), (Rows{"CALLLIST 2", "SCREEN calls2", "CALLLIST 1", "SCREEN calls1", "CALLLIST 0"}));
  controls().switch_off();
}

PHONE_FAMILIES(EditgrabTest);

}  // namespace
