// The task switcher with the key remapper: a long press of the red key over a program sends it,
// and the phone screen beneath it, behind the idle screen.
#include <firmware/constants.h>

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

}  // namespace
