// The task switcher with the key remapper: a long press of the red key over a program sends it,
// and the phone screen beneath it, behind the idle screen; the middle key on the idle screen with
// both in the key hook chain.
#include <firmware/constants.h>

#include <string>
#include <vector>

#include "phone_fixture.h"
#include "tasks/tasks.h"

namespace {

class Switcher : public phonetest::PhoneTest {};

TEST_F(Switcher, RedLongPressHidesEveryProgramThroughTheSwitcher) {
  boot();
  make_folder("4:\\ZBin\\etc");
  ASSERT_TRUE(start("Taskolo"));
  ASSERT_TRUE(start("Keywarden"));
  ASSERT_TRUE(controls().screen("messages"));
  ASSERT_TRUE(start("Tallyra"));
  std::vector<CSM_RAM*> before = phone().tasks().csms();
  controls().longpress(RED_BUTTON);
  std::vector<CSM_RAM*> after = phone().tasks().csms();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.back()->id, phone().tasks().idle_csm_id());
  EXPECT_EQ(after[after.size() - 2]->id, before.back()->id) << "Tallyra just behind the idle screen";
  EXPECT_EQ(after[after.size() - 3]->id, before[before.size() - 2]->id) << "the messages screen behind it";
  auto* idle = reinterpret_cast<MAIN_CSM*>(after.back());
  EXPECT_EQ(phone().tasks().top_gui_id(), idle->gui_id);
  controls().switch_off();
  for (const auto& image : phone().loader().images()) EXPECT_TRUE(image->released);
}

// Taskolo watches the middle key ("Enter Button") at the end of the hook chain, Keywarden at its
// front takes the middle key's release on the idle screen for the Java action when there is Java.
// So with Java a tap reaches neither the idle screen nor Taskolo's replay; without it Taskolo
// replays the tap as press and release. A long press opens the task list either way, and its
// release, with the list on top, is no longer the idle screen's.
TEST_F(Switcher, EnterButtonWithKeywardenOnTheIdleScreen) {
  struct Case {
    const char* java;
    bool hold;
    std::vector<std::string> idle_got;  // KEY idle lines, without their first words
    bool java_action;                    // IDLEMIDDLE
    bool list_open;
  };
  const Case cases[] = {
      {"on", false, {}, true, false},
      {"off", false, {"403 26", "404 26"}, false, false},
      {"on", true, {}, false, true},
      {"off", true, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("java ") + c.java + (c.hold ? ", held" : ", tapped"));
    boot();
    make_folder("4:\\ZBin\\etc");
    controls().set("java", {c.java});
    ASSERT_TRUE(start("Taskolo"));
    set_setting(settings_path("Taskolo"), "Activation style", "Enter Button");
    ASSERT_TRUE(controls().reconfig(settings_path("Taskolo")));
    ASSERT_TRUE(start("Keywarden"));
    phone().log().clear();
    if (c.hold)
      controls().longpress(ENTER_BUTTON);
    else
      controls().key(ENTER_BUTTON);
    std::vector<std::string> idle_got;
    for (const std::string& line : phone().log().with("KEY idle")) idle_got.push_back(line.substr(9));
    EXPECT_EQ(idle_got, c.idle_got);
    EXPECT_EQ(phone().log().with("IDLEMIDDLE").size(), c.java_action ? 1u : 0u);
    bool list_open = false;
    for (const std::string& text : texts()) list_open |= text.rfind("Taskolo3.0 : ", 0) == 0;
    EXPECT_EQ(list_open, c.list_open);
    controls().switch_off();
    for (const auto& image : phone().loader().images()) EXPECT_TRUE(image->released);
  }
}

}  // namespace
