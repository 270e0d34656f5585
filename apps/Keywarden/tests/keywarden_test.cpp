// Keywarden's rules: which keys it passes, swallows or turns into others, on the idle screen and
// over a program; Padmode; the music key; the internet and red keys through the task switcher.
// The tables are written from the remapper's rules, not from the code.
#include <firmware/constants.h>

#include <string>
#include <vector>

#include "../settings.h"
#include "phone_fixture.h"
#include "input/input.h"
#include "tasks/tasks.h"

// The defaults as the program carries them.
DEFINE_CONFIG(keywarden_config, KEYWARDEN_CONFIG);

namespace {

using Texts = std::vector<std::string>;

// HOLD is the runner's long press (one 405); HOLD_ON keeps the key down through two repeats.
enum Step { TAP, HOLD, HOLD_ON };

struct Gesture {
  Step step;
  int key;
};

class KeywardenTest : public phonetest::PhoneTest {
 protected:
  void start_keywarden(const phonetest::Settings& values = {}) {
    if (!phone_) boot();
    make_folder("4:\\ZBin\\etc");
    phonetest::Settings all = {{"Enable hello message", "No"}};
    all.insert(all.end(), values.begin(), values.end());
    std::string block(reinterpret_cast<const char*>(&keywarden_config), sizeof keywarden_config);
    put_settings(settings_path("Keywarden"), block, all);
    ASSERT_TRUE(start("Keywarden"));
  }
  void play(const std::vector<Gesture>& gestures) {
    for (const Gesture& g : gestures) {
      if (g.step == TAP) {
        controls().key(g.key);
      } else if (g.step == HOLD) {
        controls().longpress(g.key);
      } else {
        controls().press(g.key);
        controls().wait(sim::Input::kLongPressTicks + 2 * sim::Input::kRepeatTicks);
        controls().release(g.key);
      }
    }
  }
  // "message key" of what reached the screen `name` (player or idle) since the log was cleared.
  Texts seen(const std::string& name) {
    Texts out;
    const std::string word = "KEY " + name;
    for (const std::string& line : phone().log().with(word)) out.push_back(line.substr(word.size() + 1));
    return out;
  }
};

// Over a program (the player screen), a gesture and what the program gets.
TEST_F(KeywardenTest, RulesOverAProgram) {
  struct Case {
    const char* what;
    phonetest::Settings settings;
    std::vector<Gesture> gestures;
    Texts seen;
  };
  const Case cases[] = {
      {"a digit passes", {}, {{TAP, '8'}}, {"403 56", "404 56"}},
      {"side keys up and down", {{"Side buttons as joypad", "Yes,Up&Down"}}, {{TAP, 20}, {TAP, 21}},
       {"403 59", "404 59", "403 60", "404 60"}},
      {"side keys left and right", {{"Side buttons as joypad", "Yes,Left&Right"}}, {{TAP, 20}, {TAP, 21}},
       {"403 61", "404 61", "403 62", "404 62"}},
      {"side keys as they are", {}, {{TAP, 20}}, {"403 20", "404 20"}},
      {"internet key blocked", {{"Internet button mode", "Blocked"}}, {{TAP, 17}}, {}},
      {"internet key as in FW", {{"Internet button mode", "As in FW"}}, {{TAP, 17}}, {"403 17", "404 17"}},
      {"red key tapped passes", {}, {{TAP, RED_BUTTON}}, {"403 12"}},  // the player closes on it
      {"music key tapped: enter, then right", {}, {{TAP, 39}},
       {"403 39", "404 39", "403 26", "404 26", "403 62", "404 62"}},
      {"music key off", {{"Enable MediaControl", "No"}}, {{TAP, 39}}, {"403 39", "404 39"}},
      {"Padmode on: 8 is down, 5 is enter, 7 the left soft key", {}, {{HOLD, GREEN_BUTTON}, {TAP, '8'}, {TAP, '5'}, {TAP, '7'}},
       {"403 11", "405 11", "403 60", "404 60", "403 26", "404 26", "403 1", "404 1"}},
      {"Padmode with soft keys on 1,3", {{"Enable  Padmode", "With soft keys on 1,3"}},
       {{HOLD, GREEN_BUTTON}, {TAP, '1'}, {TAP, '7'}},
       {"403 11", "405 11", "403 1", "404 1", "403 55", "404 55"}},
      {"Padmode on and off again", {}, {{HOLD, GREEN_BUTTON}, {HOLD, GREEN_BUTTON}, {TAP, '8'}},
       {"403 11", "405 11", "403 11", "405 11", "403 56", "404 56"}},
      {"Padmode not by a long press: the release passes", {{"Long press Padmode key", "No"}},
       {{HOLD, GREEN_BUTTON}, {TAP, '8'}}, {"403 11", "405 11", "404 11", "403 56", "404 56"}},
      {"a short press after a long one does not switch", {}, {{HOLD, GREEN_BUTTON}, {TAP, GREEN_BUTTON}, {TAP, '8'}},
       {"403 11", "405 11", "403 11", "404 11", "403 60", "404 60"}},
      {"Padmode disabled", {{"Enable  Padmode", "No"}}, {{HOLD, GREEN_BUTTON}, {TAP, '8'}},
       {"403 11", "405 11", "404 11", "403 56", "404 56"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    start_keywarden(c.settings);
    ASSERT_TRUE(controls().screen("player"));
    phone().log().clear();
    play(c.gestures);
    EXPECT_EQ(seen("player"), c.seen);
  }
}

TEST_F(KeywardenTest, PadmodeSaysWhenItSwitches) {
  start_keywarden();
  controls().screen("player");
  controls().longpress(GREEN_BUTTON);
  controls().longpress(GREEN_BUTTON);
  EXPECT_EQ(messages(), (Texts{"Padmode On!", "Padmode Off!"}));
}

// On the idle screen Padmode changes nothing; the music key starts the player once; the middle
// key's release goes to the phone's Java action only with Java.
TEST_F(KeywardenTest, OnTheIdleScreen) {
  struct Case {
    const char* what;
    const char* java;
    std::vector<Gesture> gestures;
    Texts seen;
    Texts calls;  // FWCALL and IDLEMIDDLE lines
  };
  const Case cases[] = {
      // The digit opens the dialler over the idle screen, which gets the release.
      {"Padmode leaves digits alone", "on", {{HOLD, GREEN_BUTTON}, {TAP, '8'}}, {"403 11", "405 11", "403 56"}, {}},
      // The player's screen opens over the idle screen and gets the release.
      {"music key held: the player once", "on", {{HOLD, 39}}, {"403 39", "405 39"},
       {"FWCALL ELSE_MUSIC_PLAY"}},
      // The repeats go to the player's screen, as the music key does over any program.
      {"music key held on: the player still once", "on", {{HOLD_ON, 39}}, {"403 39", "405 39"},
       {"FWCALL ELSE_MUSIC_PLAY"}},
      {"middle key with Java", "on", {{TAP, ENTER_BUTTON}}, {"403 26"}, {"IDLEMIDDLE"}},
      {"middle key without Java", "off", {{TAP, ENTER_BUTTON}}, {"403 26", "404 26"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    controls().set("java", {c.java});
    start_keywarden();
    phone().log().clear();
    play(c.gestures);
    EXPECT_EQ(seen("idle"), c.seen);
    Texts calls = phone().log().with("FWCALL");
    for (const std::string& line : phone().log().with("IDLEMIDDLE")) calls.push_back(line);
    EXPECT_EQ(calls, c.calls);
  }
}

// With the task switcher running, the internet key and a long press of the red key bring the
// idle screen forward; the rest of the red key's messages pass.
TEST_F(KeywardenTest, HideAllGoesThroughTheTaskSwitcher) {
  for (int key : {17, RED_BUTTON}) {
    SCOPED_TRACE(key);
    boot();
    make_folder("4:\\ZBin\\etc");
    ASSERT_TRUE(start("Taskolo"));
    start_keywarden();
    ASSERT_TRUE(controls().screen("messages"));
    if (key == 17) {
      controls().key(17);
    } else {
      // The long press alone: the press before it would close the screen itself.
      phone().tasks().post(MMI_CEPID, LONG_PRESS, RED_BUTTON, nullptr, nullptr);
      phone().run_until_idle();
    }
    EXPECT_EQ(phone().tasks().csms().back()->id, phone().tasks().idle_csm_id());
    EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms + 1) << "the screen behind the idle screen";
  }
}

TEST_F(KeywardenTest, WithoutAHookItUnloadsSilently) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "chain full" : "service absent");
    boot();
    if (full)
      controls().set("hookchain", {"full"});
    else
      controls().absent("AddKeybMsgHook");
    const CSM_DESC* idle_desc = phone().tasks().find_csm(phone().tasks().idle_csm_id())->constr;
    start_keywarden({{"Enable hello message", "Yes"}});
    EXPECT_EQ(messages(), Texts{});
    EXPECT_TRUE(phone().loader().images().back()->released);
    EXPECT_EQ(phone().tasks().find_csm(phone().tasks().idle_csm_id())->constr, idle_desc);
  }
}

}  // namespace
