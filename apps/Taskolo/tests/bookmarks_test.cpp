// Bookmarks: started from the task list by digit or from their menu; Config; reconfiguration.
#include <firmware/constants.h>

#include "taskolo_fixture.h"
#include "tasks/tasks.h"

namespace taskolo {
namespace {

// Bookmark 1 points at an existing file and bookmark 9 at a missing one. Bookmarks 2 to 8 stay
// empty.
class Bookmarks : public TaskoloTest {
 protected:
  void start_with_bookmarks() {
    boot();
    put_file("0:\\ZBin\\Probe.elf", "image");
    start_taskolo({{"Bookmark 1 name", "Probe"},
                   {"Bookmark 1 file", "0:\\ZBin\\Probe.elf"},
                   {"Bookmark 9 name", "Nothing"},
                   {"Bookmark 9 file", "0:\\ZBin\\NoSuch.elf"}});
  }
};

// Each case starts afresh. Key 99 opens the list because the default style is Short press with
// activation key 99.
TEST_F(Bookmarks, DigitsStartTheirFileAndAnEmptyOneKeepsTheList) {
  struct Case {
    int key;
    const char* exec;  // null: nothing run
    bool list_stays;
  };
  // A set bookmark closes the list whether or not its file exists. An empty one runs nothing and
  // leaves the list open.
  const Case cases[] = {
      {'1', "EXEC 0:\\ZBin\\Probe.elf -> Probe", false},
      {'9', "EXEC 0:\\ZBin\\NoSuch.elf -> none", false},
      {'2', nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    start_with_bookmarks();
    controls().key(KEY_99);
    controls().key(c.key);
    EXPECT_EQ(phone().log().with("EXEC"), c.exec ? Texts{c.exec} : Texts{});
    EXPECT_EQ(list_open(), c.list_stays);
    // Restores a clean state: closes a list that stayed open, and after bookmark 1 the red key
    // dismisses the started program.
    if (list_open()) controls().key(RIGHT_SOFT);
    if (c.key == '1') controls().key(RED_BUTTON);
  }
}

TEST_F(Bookmarks, ZeroOpensTheMenuAndConfigOpensTheSettingsFileClosingBoth) {
  start_with_bookmarks();
  controls().key(KEY_99);
  controls().key('0');
  Texts shown = texts();
  ASSERT_GE(shown.size(), 12u);
  EXPECT_EQ(shown.front(), "Bookmarks...");
  // Bookmark 1 shows its name. Bookmark 2, with an empty name, reads "Empty".
  EXPECT_EQ(Texts(shown.begin() + 1, shown.begin() + 3), (Texts{"Probe", "Empty"}));
  controls().key(LEFT_SOFT);
  // Config runs the settings file path the phone reports, here on drive 4.
  EXPECT_EQ(phone().log().with("EXEC"), Texts{"EXEC 4:\\ZBin\\etc\\Taskolo.bcfg -> none"});
  EXPECT_FALSE(list_open());
  auto* idle = reinterpret_cast<MAIN_CSM*>(phone().tasks().find_csm(idle_id()));
  EXPECT_EQ(phone().tasks().top_gui_id(), idle->gui_id) << "the idle screen again";
}

TEST_F(Bookmarks, TheMenusMiddleKeyStartsTheHighlightedBookmark) {
  start_with_bookmarks();
  controls().key(KEY_99);
  controls().key('0');
  // The cursor moves to the empty bookmark 2. The middle key gets -1 from the run, so the bookmark
  // menu stays up.
  controls().key(DOWN_BUTTON);
  controls().key(ENTER_BUTTON);
  EXPECT_EQ(phone().log().with("EXEC"), Texts{}) << "an empty bookmark";
  EXPECT_EQ(texts().front(), "Bookmarks...");
  controls().key(UP_BUTTON);
  controls().key(ENTER_BUTTON);
  EXPECT_EQ(phone().log().with("EXEC"), Texts{"EXEC 0:\\ZBin\\Probe.elf -> Probe"});
  EXPECT_FALSE(list_open());
  controls().key(RED_BUTTON);
}

// A changed settings file is read again; the daemons' toggle keeps its value.
TEST_F(Bookmarks, ReconfigurationKeepsTheDaemonToggle) {
  start_with_bookmarks();
  controls().key(KEY_99);
  // Toggles the daemons and closes the list before the settings change.
  controls().key('*');
  controls().key(RIGHT_SOFT);
  set_setting(settings_path("Taskolo"), "Activation style", "Enter Button");
  ASSERT_TRUE(controls().reconfig(settings_path("Taskolo")));
  EXPECT_EQ(messages().back(), "Taskolo config updated!");
  controls().key(KEY_99);
  // After the change to the Enter Button style, message 439 is no longer translated, so key 99
  // does nothing.
  EXPECT_FALSE(list_open()) << "key 99 no longer opens the list";
  controls().longpress(ENTER_BUTTON);
  EXPECT_TRUE(list_open());
  controls().key(RIGHT_SOFT);
}

// Switching off with the list open leaves nothing behind; a full hook chain or absent hook
// services leave Taskolo unable to work: it says so and unloads, patching nothing.
TEST_F(Bookmarks, SwitchOffAndRefusedHooks) {
  start_taskolo();
  controls().key(KEY_99);
  ASSERT_TRUE(list_open());
  controls().switch_off();
  // Switching off releases every loaded image.
  for (const auto& image : phone().loader().images()) EXPECT_TRUE(image->released);

  // The message main shows when the keyboard hook cannot be added, as messages() records it.
  const char kCannot[] = "\xD0\x9D\xD0\xB5\xD0\xB2\xD0\xBE\xD0\xB7\xD0\xBC\xD0\xBE\xD0\xB6\xD0\xBD\xD0\xBE "
                         "\xD0\xB7\xD0\xB0\xD1\x80\xD0\xB5\xD0\xB3\xD0\xB8\xD1\x81\xD1\x82\xD1\x80\xD0\xB8\xD1\x80"
                         "\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x82\xD1\x8C \xD0\xBE\xD0\xB1\xD1\x80\xD0\xB0\xD0\xB1\xD0\xBE"
                         "\xD1\x82\xD1\x87\xD0\xB8\xD0\xBA!";
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "chain full" : "service absent");
    boot();
    // Each way makes AddHook fail: a full chain makes the add return 0, and an absent service
    // reads -1 as its address.
    if (full)
      controls().set("hookchain", {"full"});
    else
      controls().absent("AddKeybMsgHook_end");
    const CSM_DESC* idle_desc = phone().tasks().find_csm(idle_id())->constr;
    start_taskolo();
    EXPECT_EQ(messages(), Texts{kCannot});
    EXPECT_TRUE(phone().loader().images().back()->released);
    // main returns before InstallIdleHook, so the idle CSM keeps its descriptor.
    EXPECT_EQ(phone().tasks().find_csm(idle_id())->constr, idle_desc) << "the idle screen not patched";
  }
}

}  // namespace
}  // namespace taskolo
