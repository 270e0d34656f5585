// The task list's names: own names, the names file, the bearer names, hidden entries, daemons.
#include <firmware/constants.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "taskolo_fixture.h"
#include "screens/phone_screens.h"
#include "tasks/tasks.h"

namespace taskolo {
namespace {

// A screen wide enough that the menu draws every name whole.
class Names : public TaskoloTest {
 protected:
  void boot_wide() {
    sim::PhoneOptions options;
    options.width = 480;
    boot(options);
  }
};

// One phone screen named by a line of the names file; what the list shows for it.
TEST_F(Names, ANamesFileLineNamesAPhoneScreen) {
  struct Case {
    const char* screen;
    const char* line;  // the name after the descriptor's address; null: no names file
    const char* shown;  // null: not listed
    int bearer = 0;     // another bearer in the screen's word 40 (a browser-type application's)
  };
  const Case cases[] = {
      {"player", "Media player", "Media player"},
      {"player", "Media player\tand a tab", "Media player"},
      {"messages", "!SKIP!", nullptr},
      {"messages", "!skip! is not special", "!skip! is not special"},
      {"browser", "java", "Browser"},
      {"browser", "JAVA browser", "Browser"},
      {"java", "Java", "Java"},
      {"java", "Java", "User Java", 15},
      {"java", "Java", "E-mail client", 18},
      {"java", "Java", "Unknown 16 bearer", 16},
      {"calls0", "Java", "Unknown %d bearer"},  // word 40 holds the screen's GUI id
      {"calls1", nullptr, "Unknown %08X!"},
      {"calls2", "0123456789012345678901234567890123456789012345678901234567890123456789",
       "012345678901234567890123456789012345678901234567890123456789012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + (c.line ? c.line : "(no file)"));
    boot_wide();
    start_taskolo();
    int id = open_screen(c.screen);
    if (c.bearer) reinterpret_cast<MAIN_CSM*>(phone().tasks().find_csm(id))->gui_id = c.bearer;
    if (c.line) put_names("ABCDEF01 Someone else\r\n" + descriptor_of(id) + " " + c.line + "\r\n");
    controls().key(KEY_99);
    std::string shown = c.shown ? c.shown : "";
    char text[80];
    if (shown == "Unknown %d bearer") {
      std::snprintf(text, sizeof text, "Unknown %d bearer", reinterpret_cast<const MAIN_CSM*>(phone().tasks().find_csm(id))->gui_id);
      shown = text;
    } else if (shown == "Unknown %08X!") {
      shown = "Unknown " + descriptor_of(id) + "!";
    }
    Texts expected = c.shown ? Texts{shown, "IDLE Screen"} : Texts{"IDLE Screen"};
    EXPECT_EQ(list_items(), expected);
    EXPECT_EQ(texts().front(), "Taskolo3.0 : " + std::to_string(expected.size()) + " dialogs");
    controls().key(RIGHT_SOFT);
  }
}

// The built-in names file has a line for every CSM of the phone's own; with it the list names the
// phone's screens and hides the call screen.
TEST_F(Names, TheBuiltInNamesFileNamesEveryPhoneCsm) {
  std::ifstream in(BUILTIN_DRIVES "/0/ZBin/etc/CSMlist.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const sim::PhoneCsmEntry& e : sim::phone_csm_table()) {
    char key[16];
    std::snprintf(key, sizeof key, "%08X ", unsigned(e.descriptor));
    EXPECT_NE(text.find(key), std::string::npos) << e.name;
  }
  boot_wide();
  put_names(text);
  start_taskolo();
  open_screen("player");
  open_screen("browser");
  open_screen("java");
  controls().call_in("0501234567");
  controls().key(KEY_99);
  EXPECT_EQ(list_items(), (Texts{"IDLE Screen", "Java", "Browser", "Media player"}));
  controls().key(RIGHT_SOFT);
}

// A program's own name (Probe's is 139 characters) is listed by its first 64.
TEST_F(Names, AnOwnNameIsCutAt64Characters) {
  boot_wide();
  start_taskolo();
  start_program("Probe");
  controls().key(KEY_99);
  Texts items = list_items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], std::string("Probe with a task-list name much longer than the firmware keeps: ").substr(0, 64));
  EXPECT_EQ(items[1], "IDLE Screen");
  controls().key(RIGHT_SOFT);
}

// Daemons are told by where their descriptor lies: in the program-image window. Listed, "#"
// closes one.
TEST_F(Names, NamedDaemonsAreListedLastAndStarTogglesThem) {
  boot_wide();
  start_taskolo({{"Show NewStyleDaemons", "No"}});
  start_program("Probe", "daemon");
  controls().key(KEY_99);
  EXPECT_EQ(list_items(), Texts{"IDLE Screen"});
  controls().key('*');
  controls().key(RIGHT_SOFT);
  controls().key(KEY_99);
  Texts items = list_items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].rfind("Probe with a task-list name", 0), 0u) << items[1];
  // The list opens on its second entry, here the daemon: "#" closes it as it closes a program.
  controls().key('#');
  EXPECT_EQ(phone().log().with("END"), Texts{"END Probe"});
  EXPECT_TRUE(phone().loader().images().back()->released);
  controls().key(RIGHT_SOFT);
}

}  // namespace
}  // namespace taskolo
