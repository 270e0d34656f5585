// The idle screen as the idle-screen hooks find, patch and leave it.
#include <algorithm>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "screens/idle_screen.h"
#include "screens/stand_in_app.h"
#include "phone_fixture.h"
#include "screen/screen.h"
#include "svc.h"
#include "tasks/tasks.h"

namespace {

class IdleScreen : public phonetest::PhoneTest {
 protected:
  MAIN_CSM* idle() { return reinterpret_cast<MAIN_CSM*>(svc_FindCSMbyID(svc_CSM_root()->idle_id)); }
  void* canvas() {
    auto* drawing = static_cast<IDLE_DRAWING*>(svc_GetDataOfItemByID(svc_GetTopGUI(), IDLE_DRAWING_ITEM));
    return drawing ? drawing->canvas : nullptr;
  }
  bool logged(const std::string& line) {
    const auto& lines = phone().log().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(IdleScreen, ExposesItsGuiAndDrawingRecordWhileVisible) {
  boot();
  ASSERT_NE(idle(), nullptr);
  int gui = idle()->gui_id;
  EXPECT_TRUE(svc_IsGuiOnTop(gui));
  EXPECT_EQ(svc_GetTopGUI(), phone().tasks().find_gui(gui));
  EXPECT_NE(canvas(), nullptr);
  EXPECT_EQ(svc_GetDataOfItemByID(svc_GetTopGUI(), 1), nullptr);

  int other = sim::open_other_app(phone());
  EXPECT_FALSE(svc_IsGuiOnTop(gui));
  EXPECT_EQ(svc_GetTopGUI(), phone().tasks().find_gui(other));
  EXPECT_EQ(canvas(), nullptr);

  sim::close_other_app(phone(), other);
  EXPECT_EQ(phone().tasks().find_gui(other), nullptr);
  EXPECT_TRUE(svc_IsGuiOnTop(gui));
  EXPECT_NE(canvas(), nullptr);
}

TEST_F(IdleScreen, DrawCanvasRepaintsTheWallpaperInTheBox) {
  boot();
  sim::Screen& screen = phone().screen();
  std::vector<uint16_t> idle_screen = screen.pixels();
  screen.fill(0, 0, screen.width() - 1, screen.height() - 1, sim::Rgba{255, 0, 0, 100});
  std::vector<uint16_t> red = screen.pixels();
  svc_DrawCanvas(canvas(), 50, 30, 10, 20, 1);  // corners in any order
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      size_t i = size_t(y) * screen.width() + x;
      bool inside = x >= 10 && x <= 50 && y >= 20 && y <= 30;
      ASSERT_EQ(screen.pixel(x, y), inside ? idle_screen[i] : red[i]) << x << "," << y;
    }
  // The clock is not part of the wallpaper.
  EXPECT_EQ(screen.visible_texts(), std::vector<std::string>{});
}

int closes;
void count_close(CSM_RAM*) { ++closes; }

TEST_F(IdleScreen, RefusesWhatIsNotItsCanvasOrAProgram) {
  boot();
  expect_clean_ = false;
  int not_a_canvas = 0;
  EXPECT_FALSE(phone().guarded([&] { svc_DrawCanvas(&not_a_canvas, 0, 0, 1, 1, 1); }));
  closes = 0;
  EXPECT_FALSE(phone().guarded([&] { svc_SEQKILLER(&idle()->csm, count_close, &not_a_canvas); }));
  EXPECT_EQ(closes, 1);  // the close handler runs before the release is attempted
  EXPECT_EQ(phone().faults().size(), 2u);
}

TEST_F(IdleScreen, SwitchingOffClosesTheIdleScreen) {
  boot();
  controls().switch_off();
  EXPECT_TRUE(logged("IDLE closed"));
  EXPECT_EQ(idle(), nullptr);
  EXPECT_EQ(svc_GetTopGUI(), nullptr);
  EXPECT_EQ(phone().tasks().csms().size(), 1u);  // the phone's root CSM
}

// What a reconfiguration message carries, seen by a handler put into the idle CSM.
std::vector<std::string> reconfigured;
int record_reconfig(CSM_RAM*, GBS_MSG* msg) {
  if (msg->msg == MSG_RECONFIGURE_REQ) reconfigured.push_back(static_cast<const char*>(msg->data0));
  return 1;
}

TEST_F(IdleScreen, ReconfigurationMessageCarriesThePath) {
  boot();
  CSM_DESC patched = *idle()->csm.constr;
  patched.onMessage = record_reconfig;
  idle()->csm.constr = &patched;
  size_t used = phone().heap().used();
  reconfigured.clear();
  ASSERT_TRUE(controls().reconfig("4:\\ZBin\\etc\\A.bcfg"));
  EXPECT_EQ(reconfigured, std::vector<std::string>{"4:\\ZBin\\etc\\A.bcfg"});
  EXPECT_EQ(phone().heap().used(), used);
  idle()->csm.constr = sim::idle_csm_desc(phone().options().family);
}

// The clock is redrawn at each change of minute, by a message the hooks see too; setting the
// clock redraws it at once.
TEST_F(IdleScreen, TheClockMovesEveryMinuteAndWhenSet) {
  sim::PhoneOptions options;
  options.clock = "2009-06-15 09:14:59";
  boot(options);
  EXPECT_EQ(texts(), std::vector<std::string>{"09:14"});
  controls().wait(216);
  EXPECT_EQ(texts(), std::vector<std::string>{"09:15"});
  controls().wait(10 * 60 * 216);
  EXPECT_EQ(texts(), std::vector<std::string>{"09:25"});
  EXPECT_EQ(controls().set("clock", {"2009-06-16", "23:59:30"}), "");
  EXPECT_EQ(texts(), std::vector<std::string>{"23:59"});
  controls().wait(30 * 216);
  EXPECT_EQ(texts(), std::vector<std::string>{"00:00"});
}

std::vector<int> spliced_keys;
int (*idle_own_key)(GUI*, GUI_MSG*);
int spliced_key(GUI* gui, GUI_MSG* msg) {
  spliced_keys.push_back(msg->gbsmsg->submess & 0xFF);
  return idle_own_key(gui, msg);
}

// The key handler is read through the GUI's definition word for every key: a program that points
// the GUI at a copy with its own handler gets the keys and may pass them on.
TEST_F(IdleScreen, KeysGoToTheHandlerItsDefinitionNamesAtThatMoment) {
  boot();
  GUI* gui = svc_GetTopGUI();
  auto* own = static_cast<IDLE_GUI_DESC*>(gui->definition);
  ASSERT_NE(own, nullptr);
  IDLE_GUI_DESC copy = *own;
  idle_own_key = copy.onkey;
  copy.onkey = spliced_key;
  gui->definition = &copy;
  spliced_keys.clear();
  controls().key('1');
  EXPECT_EQ(spliced_keys, (std::vector<int>{'1', '1'}));
  EXPECT_EQ(phone().log().with("KEY"), (std::vector<std::string>{"KEY idle 403 49", "KEY idle 404 49"}));
  copy.onkey = nullptr;  // none: the idle screen stays, nothing more happens
  controls().key('2');
  gui->definition = own;
  controls().key('3');
  EXPECT_EQ(spliced_keys.size(), 2u);
  EXPECT_EQ(phone().log().with("KEY").back(), "KEY idle 404 51");
}

TEST_F(IdleScreen, TheLockedKeypadShowsALockSign) {
  boot();
  std::vector<uint16_t> unlocked = phone().screen().pixels();
  EXPECT_EQ(controls().set("lock", {"on"}), "");
  EXPECT_NE(phone().screen().pixels(), unlocked);
  expect_screen("idle_locked");
  EXPECT_EQ(controls().set("lock", {"off"}), "");
  EXPECT_EQ(phone().screen().pixels(), unlocked);
}

}  // namespace
