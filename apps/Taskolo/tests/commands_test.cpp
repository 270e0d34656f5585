// Commands from other programs (message 1010), the "#" key, and what a call refuses.
#include <firmware/constants.h>

#include <algorithm>

#include "taskolo_fixture.h"
#include "tasks/tasks.h"

namespace taskolo {
namespace {

class Commands : public TaskoloTest {
 protected:
  // Two screens above the idle screen; command 2 for the lower one brings it to the top.
  void two_screens() {
    start_taskolo();
    lower_ = open_screen("calls0");
    upper_ = open_screen("calls1");
  }
  bool lower_on_top() const { return top_id() == lower_; }
  int lower_ = 0, upper_ = 0;
};

TEST_F(Commands, LocksCountAndCommandTwoWaitsForTheLastUnlock) {
  two_screens();
  command(3);
  command(2, lower_);
  EXPECT_FALSE(lower_on_top()) << "ignored while locked";
  command(4);
  command(2, lower_);
  EXPECT_TRUE(lower_on_top());
  command(4);  // at 0 it stays 0
  command(2, upper_);
  EXPECT_EQ(top_id(), upper_) << "not locked by the extra unlock";
  command(3);
  command(2, lower_);
  EXPECT_EQ(top_id(), upper_);
}

// Another program holds the lock while it is open, as the dialler does during a request: a
// command 2 meanwhile is ignored, and works again once that program has closed.
TEST_F(Commands, AProgramHoldingTheLockStopsCommandTwoUntilItCloses) {
  two_screens();
  int probe = start_program("Probe", "switcher-lock");
  command(2, lower_);
  EXPECT_EQ(top_id(), probe);
  controls().key(RED_BUTTON);
  EXPECT_EQ(phone().log().with("END"), Texts{"END Probe"});
  EXPECT_EQ(top_id(), upper_);
  command(2, lower_);
  EXPECT_TRUE(lower_on_top());
}

TEST_F(Commands, CommandOneShowsTheIdleScreen) {
  two_screens();
  command(1);
  EXPECT_EQ(top_id(), idle_id());
}

TEST_F(Commands, RefusedDuringACallWithTheListOpenOrNotForTaskolo) {
  struct Case {
    const char* what;
    bool call;
    bool list;
    const char* receiver;
  };
  const Case cases[] = {
      {"call", true, false, "Taskolo"},
      {"list open", false, true, "Taskolo"},
      {"another receiver", false, false, "taskolo"},
      {"no receiver", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    two_screens();
    if (c.call) controls().set("call", {"on"});
    if (c.list) controls().key(KEY_99);
    Ids before = queue();
    command(1, 0, c.receiver);
    command(2, lower_, c.receiver);
    EXPECT_EQ(queue(), before);
    if (c.list) controls().key(RIGHT_SOFT);
    controls().set("call", {"off"});
  }
}

// A call over a program: the idle screen comes up to just below the call screen, so the end of
// the call shows the idle screen; the open task list closes on the call.
TEST_F(Commands, ACallPutsTheIdleScreenRightBelowTheCallScreen) {
  start_taskolo();
  int program = open_screen("player");
  controls().key(KEY_99);
  ASSERT_TRUE(list_open());
  controls().call_in("0501234567");
  EXPECT_FALSE(list_open());
  Ids q = queue();
  ASSERT_EQ(q.size(), sim::kPhoneCsms + 2);
  EXPECT_EQ(q[q.size() - 2], idle_id());
  EXPECT_EQ(q[3], program) << "behind the idle screen";
  controls().set("call", {"off"});
  EXPECT_EQ(top_id(), idle_id());
  auto* idle = reinterpret_cast<MAIN_CSM*>(phone().tasks().find_csm(idle_id()));
  EXPECT_EQ(phone().tasks().top_gui_id(), idle->gui_id);
}

// "#" closes the highlighted entry's CSM: a program unloads; on the idle screen it does nothing.
TEST_F(Commands, HashClosesAProgramButNeverTheIdleScreen) {
  start_taskolo();
  start_program("Probe");
  open_screen("player");
  controls().key(KEY_99);  // the cursor on the entry below the top: Probe
  controls().key('#');
  EXPECT_EQ(phone().log().with("END"), Texts{"END Probe"});
  EXPECT_TRUE(phone().loader().images().back()->released);
  controls().key(DOWN_BUTTON);  // past the closed entry, still listed until the next rebuild
  controls().key('#');
  EXPECT_NE(phone().tasks().find_csm(idle_id()), nullptr);
  controls().key(RIGHT_SOFT);
  controls().key(KEY_99);
  EXPECT_EQ(list_items(), (Texts{"Unknown " + descriptor_of(queue()[queue().size() - 2]) + "!", "IDLE Screen"}));
  controls().key(RIGHT_SOFT);
}

}  // namespace
}  // namespace taskolo
