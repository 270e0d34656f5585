// The life of a program on the phone: CSM, GUI, closing, unloading, and what it leaves behind.
#include <algorithm>

#include <firmware/constants.h>

#include "phone_fixture.h"
#include "tasks/tasks.h"

namespace {

using phonetest::PhoneTest;

std::vector<std::string> csm_names(sim::Phone& phone) {
  std::vector<std::string> names;
  for (CSM_RAM* csm : phone.tasks().csms()) names.push_back(phone.tasks().csm_name(csm));
  return names;
}

bool logged(sim::Phone& phone, const std::string& line) {
  const auto& lines = phone.log().lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class Lifecycle : public PhoneTest {};

TEST_F(Lifecycle, ClosingKeyClosesGuiThenCsmThenReleasesImage) {
  sim::Phone& phone = boot();
  int idle_gui = phone.tasks().top_gui_id();
  ASSERT_TRUE(start("Probe"));
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms + 1);
  int gui = phone.tasks().top_gui_id();
  EXPECT_NE(gui, idle_gui);
  EXPECT_EQ(phone.tasks().top_gui()->state, GUI_STATE_FOCUSED);

  controls().key(RED_BUTTON);
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms);
  EXPECT_EQ(phone.tasks().find_gui(gui), nullptr);
  EXPECT_EQ(phone.tasks().top_gui_id(), idle_gui);
  EXPECT_TRUE(logged(phone, "END Probe"));
  EXPECT_TRUE(phone.loader().images().back()->released);
}

// A program's name becomes part of a host path: only plain names are looked up.
TEST_F(Lifecycle, OnlyPlainProgramNamesAreLoaded) {
  sim::Phone& phone = boot();
  for (const char* name : {"../host/Probe", "Probe/..", "/tmp/Probe", "", "Pro be", "Probe.so"}) {
    std::string error;
    EXPECT_FALSE(controls().start(name, std::nullopt, &error)) << name;
    EXPECT_NE(error.find("no program may be called"), std::string::npos) << name << ": " << error;
  }
  EXPECT_TRUE(phone.loader().images().empty());
  std::vector<std::string> available = phone.loader().available();
  EXPECT_NE(std::find(available.begin(), available.end(), "Probe"), available.end());
  EXPECT_TRUE(std::is_sorted(available.begin(), available.end()));
}

TEST_F(Lifecycle, GuiDestroyedMessageForAnotherGuiLeavesCsmRunning) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe"));
  int gui = phone.tasks().top_gui_id();
  phone.tasks().post(MMI_CEPID, MSG_GUI_DESTROYED, 0, reinterpret_cast<void*>(gui + 1), nullptr);
  phone.run_until_idle();
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms + 1);
  EXPECT_FALSE(logged(phone, "END Probe"));
  controls().key(RED_BUTTON);
  EXPECT_TRUE(logged(phone, "END Probe"));
}

TEST_F(Lifecycle, DaemonLivesBeneathTheIdleScreen) {
  sim::Phone& phone = boot();
  int idle_gui = phone.tasks().top_gui_id();
  ASSERT_TRUE(start("Probe", "daemon"));
  std::vector<CSM_RAM*> queue = phone.tasks().csms();
  ASSERT_EQ(queue.size(), sim::kPhoneCsms + 1);
  EXPECT_EQ(queue.back()->id, phone.tasks().idle_csm_id()) << "the idle screen stays on top";
  EXPECT_EQ(queue[1]->constr->datasize, int(sizeof(CSM_RAM)));
  EXPECT_EQ(phone.tasks().top_gui_id(), idle_gui);

  phone.tasks().post(MMI_CEPID, MSG_IPC, 0, nullptr, nullptr);
  phone.run_until_idle();
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms);
  EXPECT_TRUE(logged(phone, "END Probe"));
}

TEST_F(Lifecycle, TaskListNameIsCutAt139Characters) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe"));
  std::string name = csm_names(phone).back();
  EXPECT_EQ(name.size(), 139u);
  EXPECT_EQ(name.rfind("Probe with a task-list name", 0), 0u);
  controls().key(RED_BUTTON);
}

TEST_F(Lifecycle, EveryStartGetsAFreshImage) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe"));
  ASSERT_TRUE(start("Probe"));
  const auto& images = phone.loader().images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_NE(images[0]->begin, images[1]->begin);
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms + 2);
  controls().key(RED_BUTTON);
  controls().key(RED_BUTTON);
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms);
}

TEST_F(Lifecycle, UnknownProgramDoesNotStart) {
  boot();
  std::string error;
  EXPECT_FALSE(controls().start("NoSuchProgram", std::nullopt, &error));
  EXPECT_NE(error.find("NoSuchProgram"), std::string::npos);
}

// Every CSM closes from the top of the queue down, the idle screen's after the programs above it,
// so no handler runs into a released image.
TEST_F(Lifecycle, SwitchingOffClosesEveryProgramFromTheTopDown) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe", "daemon"));
  ASSERT_TRUE(start("Probe"));
  ASSERT_TRUE(start("Probe"));
  ASSERT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms + 3);
  phone.log().clear();
  controls().switch_off();
  EXPECT_EQ(phone.log().lines(), (std::vector<std::string>{"END Probe", "END Probe", "IDLE closed", "END Probe"}));
  EXPECT_EQ(phone.tasks().csms().size(), 1u) << "the phone's root CSM alone";
  EXPECT_EQ(phone.tasks().top_gui(), nullptr);
  for (const auto& image : phone.loader().images()) EXPECT_TRUE(image->released);
}

class LeftBehind : public PhoneTest {
 protected:
  std::vector<std::string> run_and_close(const char* mode) {
    expect_clean_ = false;
    sim::Phone& phone = boot();
    EXPECT_TRUE(start("Probe", mode));
    controls().key(RED_BUTTON);
    EXPECT_TRUE(logged(phone, "END Probe"));
    return phone.leaks();
  }
};

TEST_F(LeftBehind, BlockIsReported) {
  EXPECT_EQ(run_and_close("leak"), std::vector<std::string>{"LEAK Probe block of 100 bytes"});
}

TEST_F(LeftBehind, PendingTimerIsReportedAndNeverFires) {
  EXPECT_EQ(run_and_close("timer"), std::vector<std::string>{"LEAK Probe timer"});
  controls().wait(2000);
  EXPECT_TRUE(phone().faults().empty());
}

TEST_F(LeftBehind, OpenFileIsReported) {
  EXPECT_EQ(run_and_close("file"), std::vector<std::string>{"LEAK Probe open file 0:\\probe.txt"});
}

TEST_F(LeftBehind, SchedulerLeftLockedIsAFault) {
  expect_clean_ = false;
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe", "lock"));
  ASSERT_EQ(phone.faults().size(), 1u);
  EXPECT_NE(phone.faults()[0].find("LockSched"), std::string::npos);
}

}  // namespace
