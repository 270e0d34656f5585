// The life of a program on the phone: CSM, GUI, closing, unloading, and what it leaves behind.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include <firmware/constants.h>

#include "arm/image_window.h"
#include "controls/controls.h"
#include "phone_fixture.h"
#include "tasks/tasks.h"

namespace {

using phonetest::PhoneTest;

// Names come in the order csms() gives the queue, so back() is the CSM at its end.
std::vector<std::string> csm_names(sim::Phone& phone) {
  std::vector<std::string> names;
  for (CSM_RAM* csm : phone.tasks().csms()) names.push_back(phone.tasks().csm_name(csm));
  return names;
}

// Matches whole log lines only; a line that merely contains the text does not count.
bool logged(sim::Phone& phone, const std::string& line) {
  const auto& lines = phone.log().lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class Lifecycle : public PhoneTest {};

// One red key tears the program down completely. Its GUI is destroyed, its CSM leaves the queue,
// focus returns to the idle screen's GUI, and the newest loaded image is marked released.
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
  // Each of these has a separator, a parent step, an absolute root, a space, an extension, or is
  // empty. Each must be refused with the same error before anything is loaded.
  for (const char* name : {"../host/Probe", "Probe/..", "/tmp/Probe", "", "Pro be", "Probe.so"}) {
    std::string error;
    EXPECT_FALSE(controls().start(name, std::nullopt, &error)) << name;
    EXPECT_NE(error.find("no program may be called"), std::string::npos) << name << ": " << error;
  }
  // Refused names leave no image behind, while the list of loadable programs still names Probe and
  // comes sorted.
  EXPECT_TRUE(phone.loader().images().empty());
  std::vector<std::string> available = phone.loader().available();
  EXPECT_NE(std::find(available.begin(), available.end(), "Probe"), available.end());
  EXPECT_TRUE(std::is_sorted(available.begin(), available.end()));
}

TEST_F(Lifecycle, GuiDestroyedMessageForAnotherGuiLeavesCsmRunning) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe"));
  int gui = phone.tasks().top_gui_id();
  // gui + 1 is an id the program does not own. run_until_idle delivers the message, and the CSM
  // must survive it; only the later red key ends the program.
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
  // The daemon's CSM goes below the idle screen's. The idle CSM stays last in the queue and its
  // GUI stays on top.
  EXPECT_EQ(queue.back()->id, phone.tasks().idle_csm_id()) << "the idle screen stays on top";
  // queue[1] is the daemon: its descriptor asks for no data beyond a bare CSM_RAM.
  EXPECT_EQ(queue[1]->constr->datasize, int(sizeof(CSM_RAM)));
  EXPECT_EQ(phone.tasks().top_gui_id(), idle_gui);

  // In this mode a plain MSG_IPC to the MMI task is what ends the daemon, since it has no GUI to
  // close.
  phone.tasks().post(MMI_CEPID, MSG_IPC, 0, nullptr, nullptr);
  phone.run_until_idle();
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms);
  EXPECT_TRUE(logged(phone, "END Probe"));
}

TEST_F(Lifecycle, TaskListNameIsCutAt139Characters) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe"));
  std::string name = csm_names(phone).back();
  // rfind with position 0 checks only for a prefix: the long name is kept up to 139 characters and
  // the rest dropped.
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
  // Two starts of one program load two separate images at different addresses, each with its own
  // CSM.
  EXPECT_NE(images[0]->begin, images[1]->begin);
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms + 2);
  controls().key(RED_BUTTON);
  controls().key(RED_BUTTON);
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms);
}

// The phone tells a daemon by where its descriptor lies: in the program window.
bool in_program_window(uintptr_t address) { return (address >> 27) == 0x15; }

// Every image lies there, apart from every other: a second copy of a running program, a program
// started again after it ended, and the same program in a phone made while another one lives (the
// newer phone is the one services reach, until it goes).
TEST_F(Lifecycle, EveryImageLiesInTheProgramWindow) {
  // The daemon starts first, then two windowed copies; one is closed and another started. That
  // leaves three live images here, one released, and the daemon's CSM second in the queue.
  sim::Phone& phone = boot();
  ASSERT_TRUE(start("Probe", "daemon"));
  ASSERT_TRUE(start("Probe"));
  ASSERT_TRUE(start("Probe"));
  controls().key(RED_BUTTON);
  ASSERT_TRUE(start("Probe"));
  const CSM_DESC* daemon = phone.tasks().csms()[1]->constr;
  EXPECT_TRUE(in_program_window(reinterpret_cast<uintptr_t>(daemon)));
  // live_image_at maps the descriptor back to the daemon's image, the first one loaded.
  EXPECT_EQ(phone.loader().live_image_at(daemon), phone.loader().images()[0].get());
  {
    sim::PhoneOptions options;
    options.drives = drives_;
    options.build = phone.loader().build();
    options.images = phone.loader().images_dir();
    // The second phone shares the drives, build and images folder, so it loads the same Probe
    // file.
    sim::Phone second(options);
    sim::Controls second_controls(second);
    std::string error;
    ASSERT_TRUE(second_controls.start("Probe", std::nullopt, &error)) << error;

    std::vector<const sim::Image*> live;
    for (sim::Phone* p : {&phone, &second})
      for (const auto& image : p->loader().images())
        if (!image->released) live.push_back(image.get());
    // Three live images in the first phone (daemon plus two windowed copies) and one in the
    // second.
    ASSERT_EQ(live.size(), 4u);
    for (const sim::Image* a : live) {
      // end is one past the last byte, hence end - 1. With the shift of 27 the window is the 128
      // MiB block from 0xA8000000 to 0xAFFFFFFF.
      EXPECT_TRUE(in_program_window(a->begin) && in_program_window(a->end - 1))
          << std::hex << a->begin << "-" << a->end;
      for (const sim::Image* b : live) {
        if (a == b) continue;
        // Half-open ranges [begin, end) that touch do not overlap, so <= is the right test.
        EXPECT_TRUE(a->end <= b->begin || b->end <= a->begin) << std::hex << a->begin << " " << b->begin;
      }
    }
    second_controls.key(RED_BUTTON);
    EXPECT_TRUE(logged(second, "END Probe"));
    EXPECT_EQ(second.faults(), std::vector<std::string>{});
  }
  // Each copy runs its own code: closing one leaves the others.
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms + 3);
  controls().key(RED_BUTTON);
  controls().key(RED_BUTTON);
  // Each red key closes one windowed copy from the top; the daemon beneath the idle screen stays.
  EXPECT_EQ(phone.tasks().csms().size(), sim::kPhoneCsms + 1);
}

// Holds every free part of the program window while it lives.
class FullWindow {
 public:
  FullWindow() {
    // Reserves every 64 KiB chunk of the window with no access rights. MAP_NORESERVE keeps the
    // reservation from committing memory.
    for (uint32_t at = sim::arm::kWindowBegin; at < sim::arm::kWindowEnd; at += kChunk) {
      void* want = reinterpret_cast<void*>(uintptr_t(at));
      // MAP_FIXED_NOREPLACE fails where the chunk is already mapped, such as where the phone's own
      // images lie.
      void* got = mmap(want, kChunk, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
      if (got == want)
        held_.push_back(got);
      else if (got != MAP_FAILED)  // taken as a hint where the place was not free
        munmap(got, kChunk);
    }
  }
  // Releasing the chunks makes the window free again, which the start after the block relies on.
  ~FullWindow() {
    for (void* p : held_) munmap(p, kChunk);
  }

 private:
  static constexpr uint32_t kChunk = 64 * 1024;
  std::vector<void*> held_;
};

TEST_F(Lifecycle, AProgramWithNoRoomInTheWindowDoesNotStart) {
  sim::Phone& phone = boot();
  {
    FullWindow full;
    std::string error;
    // The loader must report the full window and start nothing: no image recorded and no START
    // line logged.
    EXPECT_FALSE(controls().start("Probe", std::nullopt, &error));
    EXPECT_NE(error.find("no room left in the program window"), std::string::npos) << error;
    EXPECT_TRUE(phone.loader().images().empty());
    EXPECT_FALSE(logged(phone, "START Probe"));
  }
  EXPECT_TRUE(start("Probe"));
  controls().key(RED_BUTTON);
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
  // The two windowed copies close first, then the idle screen, then the daemon that lay beneath
  // it.
  EXPECT_EQ(phone.log().lines(), (std::vector<std::string>{"END Probe", "END Probe", "IDLE closed", "END Probe"}));
  EXPECT_EQ(phone.tasks().csms().size(), 1u) << "the phone's root CSM alone";
  EXPECT_EQ(phone.tasks().top_gui(), nullptr);
  // Every image, including those closed earlier, ends released.
  for (const auto& image : phone.loader().images()) EXPECT_TRUE(image->released);
}

class LeftBehind : public PhoneTest {
 protected:
  // Cleared because each mode here means to leave something behind or fault. The leftovers are
  // returned from phone.leaks() after the red key has closed the program.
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
  // Two thousand ticks after the close must pass without a fault: a leaked timer is dropped with
  // its program, not fired into the released image.
  controls().wait(2000);
  EXPECT_TRUE(phone().faults().empty());
}

TEST_F(LeftBehind, OpenFileIsReported) {
  EXPECT_EQ(run_and_close("file"), std::vector<std::string>{"LEAK Probe open file 0:\\probe.txt"});
}

TEST_F(LeftBehind, SchedulerLeftLockedIsAFault) {
  expect_clean_ = false;
  sim::Phone& phone = boot();
  // This mode faults during start itself, so no red key follows; exactly one fault, naming
  // LockSched, is expected.
  ASSERT_TRUE(start("Probe", "lock"));
  ASSERT_EQ(phone.faults().size(), 1u);
  EXPECT_NE(phone.faults()[0].find("LockSched"), std::string::npos);
}

}  // namespace
