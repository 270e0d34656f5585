// The phone's own screens: opened by name, by ShowCallList and by service 0x4B; their keys,
// their CSMs' words and descriptors, the red key.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "flash/flash.h"
#include "phone_fixture.h"
#include "screens/phone_screens.h"
#include "svc.h"
#include "tasks/tasks.h"

namespace {

using Texts = std::vector<std::string>;

class PhoneScreens : public phonetest::PhoneTest {
 protected:
  // The back of the queue is the CSM on top.
  CSM_RAM* top_csm() { return phone().tasks().csms().back(); }
};

// One phone screen: the name the runner opens it by, the title it shows, and the value expected in
// its CSM's word at byte 40.
struct Screen {
  const char* name;
  const char* title;
  int32_t word40;  // 0: the GUI's id
};

TEST_F(PhoneScreens, EachOpensOnTopLogsItsKeysAndClosesOnTheRedKey) {
  std::vector<const CSM_DESC*> descriptors;
  // The browser and Java screens have fixed values in word 40; the others have their GUI's id.
  for (const Screen& s : {Screen{"player", "Media player", 0}, Screen{"calls0", "Missed calls", 0},
                          Screen{"calls1", "Received calls", 0}, Screen{"calls2", "Dialled numbers", 0},
                          Screen{"messages", "Messages", 0}, Screen{"browser", "Browser", 1},
                          Screen{"java", "Java", 17}}) {
    SCOPED_TRACE(s.name);
    boot();
    ASSERT_TRUE(controls().screen(s.name));
    EXPECT_EQ(phone().log().with("SCREEN"), Texts{std::string("SCREEN ") + s.name});
    EXPECT_EQ(texts(), (Texts{s.title, "Back"}));
    CSM_RAM* csm = top_csm();
    auto address = reinterpret_cast<uintptr_t>(csm->constr);
    // The descriptor lies in the flash window, so its address does not depend on where the host
    // allocates.
    EXPECT_TRUE(address >= sim::flash::kBase && address < sim::flash::kEnd) << "a descriptor in the flash window";
    EXPECT_EQ(csm->constr->maincsm_name.ws_malloc, 0u) << "no name of its own";
    // Index 10 of 32-bit words is bytes 40 to 43 of the CSM.
    int32_t word40 = reinterpret_cast<const int32_t*>(csm)[10];
    EXPECT_EQ(word40, s.word40 ? s.word40 : phone().tasks().top_gui_id());
    descriptors.push_back(csm->constr);
    controls().key('5');
    // key() presses and releases. The last line is the release, message 404, with code 53 for '5'.
    EXPECT_EQ(phone().log().with("KEY").back(), std::string("KEY ") + s.name + " 404 53");
    controls().key(RED_BUTTON);
    // The red key closes the screen, leaving only the phone's own CSMs.
    EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms) << "closed";
  }
  // No two screens share a descriptor.
  EXPECT_EQ(std::set<const CSM_DESC*>(descriptors.begin(), descriptors.end()).size(), descriptors.size());
  boot();
  ASSERT_TRUE(controls().screen("browser"));
  // After a new boot, the browser's descriptor is at the address it had before.
  EXPECT_EQ(top_csm()->constr, descriptors[5]) << "the same address on another phone";
  // A name the phone has no screen for opens nothing.
  EXPECT_FALSE(controls().screen("calculator"));
}

TEST_F(PhoneScreens, CallListsOpenInTheOrderAskedAndAJavaApplicationShowsItsPath) {
  boot();
  // Each list opens over the previous one, so list 0, opened last, is on top and three CSMs are
  // added.
  for (int list : {2, 1, 0}) svc_ShowCallList(list, 0);
  // The log and the screens are checked only after the phone has run until idle.
  phone().run_until_idle();
  EXPECT_EQ(phone().log().with("CALLLIST"), (Texts{"CALLLIST 2", "CALLLIST 1", "CALLLIST 0"}));
  EXPECT_EQ(texts().front(), "Missed calls") << "list 0 ends on top";
  EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms + 3);
  // The call returns 1, and its screen shows the path under the title.
  EXPECT_EQ(svc_StartJavaApplication("0:\\ZBin\\screensavers\\saver.jar"), 1);
  phone().run_until_idle();
  EXPECT_EQ(phone().log().with("JAVA"), Texts{"JAVA 0:\\ZBin\\screensavers\\saver.jar"});
  EXPECT_EQ(texts(), (Texts{"Java", "0:\\ZBin\\screensavers\\saver.jar", "Back"}));
  expect_clean_ = false;
  // There is no list 3; asking for it faults.
  EXPECT_FALSE(phone().guarded([] { svc_ShowCallList(3, 0); }));
}

// An incoming call: the call screen on top with the number, its GUI id in the idle CSM's word 48
// and message 111 after it; ended by `set call off` or the red key.
TEST_F(PhoneScreens, ACallComesInAndEnds) {
  for (bool by_red_key : {false, true}) {
    SCOPED_TRACE(by_red_key ? "red key" : "set call off");
    boot();
    controls().call_in("0501234567");
    EXPECT_EQ(texts(), (Texts{"Incoming call", "0501234567", "Back"}));
    // The idle CSM is found by its id; its call_gui_id holds the call screen's GUI id while the
    // call lasts.
    auto* idle = reinterpret_cast<IDLE_CSM*>(phone().tasks().find_csm(phone().tasks().idle_csm_id()));
    EXPECT_EQ(idle->call_gui_id, phone().tasks().top_gui_id());
    EXPECT_EQ(svc_IsCalling(), 1);
    if (by_red_key)
      controls().key(RED_BUTTON);
    else
      controls().set("call", {"off"});
    // Either way of ending clears the id and the calling state.
    EXPECT_EQ(idle->call_gui_id, 0);
    EXPECT_EQ(svc_IsCalling(), 0);
    EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms);
    // Either way, only the incoming call is logged under CALL.
    EXPECT_EQ(phone().log().with("CALL"), Texts{"CALL IN 0501234567"});
  }
}

// The runner's `tasks`: the queue from the top, descriptor and name or "-".
TEST_F(PhoneScreens, TasksListsTheQueueFromTheTop) {
  boot();
  controls().screen("player");
  std::vector<CSM_RAM*> queue = phone().tasks().csms();
  Texts lines = controls().tasks();
  ASSERT_EQ(lines.size(), queue.size());
  // Room for the id, eight hex digits, the dash and the spaces.
  char expected[40];
  std::snprintf(expected, sizeof expected, "%d %08X -", int(queue.back()->id),
                unsigned(reinterpret_cast<uintptr_t>(queue.back()->constr)));
  // Each line gives the CSM's id, its descriptor's address in eight hex digits, and "-" for a CSM
  // with no name. The top comes first.
  EXPECT_EQ(lines.front(), expected);
  std::snprintf(expected, sizeof expected, "%d %08X -", int(queue.front()->id),
                unsigned(reinterpret_cast<uintptr_t>(queue.front()->constr)));
  // The queue's front, the root, is listed last.
  EXPECT_EQ(lines.back(), expected) << "the root last";
}

// Switching off with phone screens open leaves nothing behind.
TEST_F(PhoneScreens, SwitchingOffClosesThem) {
  boot();
  controls().screen("messages");
  controls().screen("player");
  controls().switch_off();
  // Only the root CSM remains.
  EXPECT_EQ(phone().tasks().csms().size(), 1u);
}

}  // namespace
