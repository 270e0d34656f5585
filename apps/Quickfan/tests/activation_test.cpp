// When the open key opens the menu, in both hook modes; the idle GUI's splice; the hook's
// failures; and leaving by the kill key with another idle-screen hook or splice about.
#include <firmware/constants.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quickfan_fixture.h"
#include "input/input.h"
#include "screens/stand_in_app.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"

namespace quickfan {
namespace {

const char* const kModes[] = {"AddKeybHook()", "IdleGuiHook"};

class ActivationTest : public QuickfanTest {
 protected:
  void start_in_mode(int mode) {
    settings({{"Key hook mode", kModes[mode]}});
    default_menu();
    start();
    poke();  // an idle message: the splice of mode 1 is made at the first
  }
  // A message for the idle screen that no program knows.
  void poke() {
    phone().tasks().post(MMI_CEPID, 0x7FFF, 0, nullptr, nullptr);
    phone().run_until_idle();
  }
  void* idle_definition() {
    CSM_RAM* idle = phone().tasks().find_csm(phone().tasks().idle_csm_id());
    return phone().tasks().find_gui(reinterpret_cast<MAIN_CSM*>(idle)->gui_id)->definition;
  }
  bool ended() {
    const Rows& lines = phone().log().lines();
    return std::find(lines.begin(), lines.end(), "END Quickfan") != lines.end();
  }
};

TEST_F(ActivationTest, WhenTheOpenKeyOpensTheMenu) {
  struct Case {
    const char* what;
    bool locked;
    bool other_app;
    int msg;
    int key;
    bool opens;
    Rows reaches_idle;
  } cases[] = {
      {"the open key", false, false, KEY_DOWN, RED_BUTTON, true, {}},
      {"locked", true, false, KEY_DOWN, RED_BUTTON, false, {"KEY idle 403 12"}},
      {"another application on top", false, true, KEY_DOWN, RED_BUTTON, false, {}},
      {"a long press", false, false, LONG_PRESS, RED_BUTTON, false, {"KEY idle 405 12"}},
      {"a release", false, false, KEY_UP, RED_BUTTON, false, {"KEY idle 404 12"}},
      {"another key", false, false, KEY_DOWN, GREEN_BUTTON, false, {"KEY idle 403 11"}},
      {"the open key's code in the low byte", false, false, KEY_DOWN, 0x100 | RED_BUTTON, true, {}},
  };
  for (int mode : {0, 1}) {
    start_in_mode(mode);
    for (const Case& c : cases) {
      phone().state().modes.locked = c.locked;
      int other = c.other_app ? sim::open_other_app(phone()) : 0;
      idle_keys();
      phone().tasks().post(MMI_CEPID, c.msg, c.key, nullptr, nullptr);
      phone().run_until_idle();
      EXPECT_EQ(menu_open(), c.opens) << c.what << ", mode " << mode;
      EXPECT_EQ(idle_keys(), c.reaches_idle) << c.what << ", mode " << mode;
      if (menu_open()) controls().key(RED_BUTTON);
      if (other) sim::close_other_app(phone(), other);
      phone().state().modes.locked = false;
    }
    // With the menu shown, its own GUI has the keys: the open key closes it (its release then
    // reaches the idle screen).
    open();
    idle_keys();
    controls().key(RED_BUTTON);
    EXPECT_FALSE(menu_open()) << "mode " << mode;
    EXPECT_EQ(idle_keys(), Rows{"KEY idle 404 12"}) << "mode " << mode;
    open();
    controls().key('*');
    EXPECT_TRUE(ended()) << "mode " << mode;
  }
}

// Mode 1 splices at the first idle message, and only once however many follow.
TEST_F(ActivationTest, SplicesOnce) {
  settings({{"Key hook mode", "IdleGuiHook"}});
  default_menu();
  boot();
  void* firmware = idle_definition();
  start();
  EXPECT_EQ(idle_definition(), firmware);
  poke();
  void* spliced = idle_definition();
  EXPECT_NE(spliced, firmware);
  for (int i = 0; i < 100; ++i) poke();
  EXPECT_EQ(idle_definition(), spliced);
  open();
  controls().key('*');
  EXPECT_EQ(idle_definition(), firmware);
}

TEST_F(ActivationTest, HookServicesMissing) {
  for (const char* service : {"AddKeybMsgHook", "AddKeybMsgHook_end", "RemoveKeybMsgHook"}) {
    reboot();
    ASSERT_TRUE(phone().make_absent(service));
    default_menu();
    messages();
    start();
    EXPECT_EQ(messages(), (Rows{"MSG 2 AddKeybMsgHook functions not supported on your phone model.",
                                "MSG 2 StartMenu: Не могу  зарегистрировать обработчик!!!"}))
        << service;
    EXPECT_TRUE(ended()) << service;
  }
}

// A full chain refuses the hook: the start fails as with the services missing, after the first
// message.
TEST_F(ActivationTest, HookChainFull) {
  boot();
  phone().input().set_chain_full(true);
  default_menu();
  messages();
  start();
  EXPECT_EQ(messages(), Rows{"MSG 2 StartMenu: Не могу  зарегистрировать обработчик!!!"});
  EXPECT_TRUE(ended());
}

// Trickle hooks the idle screen after Quickfan. In mode 1 Quickfan's idle handler lies beneath
// Trickle's, which holds it: Quickfan stays and says so, and Trickle goes on drawing. In mode 0
// Quickfan's hook is the firmware's chain: it leaves.
TEST_F(ActivationTest, KillKeyWithAnotherIdleHookAfterIt) {
  for (int mode : {0, 1}) {
    reboot();
    start_in_mode(mode);
    ASSERT_TRUE(PhoneTest::start("Trickle"));
    phone().state().gprs.enabled = true;
    poke();
    open();
    messages();
    controls().key('*');
    EXPECT_FALSE(menu_open());
    if (mode == 1) {
      EXPECT_EQ(messages(), Rows{"MSG 2 Quickfan stays loaded: a program started after it hooks the idle screen over its hook"});
      EXPECT_FALSE(ended());
      // Still working: the open key opens the menu.
      controls().wait(2 * 216);
      open();
      EXPECT_TRUE(menu_open());
      controls().key(RED_BUTTON);
    } else {
      EXPECT_TRUE(ended());
    }
    poke();
    Rows shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "0 b"), shown.end()) << "mode " << mode;
    EXPECT_EQ(phone().faults(), Rows{}) << "mode " << mode;
  }
}

}  // namespace
}  // namespace quickfan
