// Keys in the open menu: the highlight, submenus and back, digits, the close, reload and kill
// keys, with the cursor on and off.
#include <firmware/constants.h>

#include <string>
#include <vector>

#include "quickfan_fixture.h"

namespace quickfan {
namespace {

const Files kMenus = {
    {"mnu\\main.mnu", "A||SUBMENU|a.mnu\r\nB||SUBMENU|one.mnu\r\nC||ROOTMENU|x\r\nD||ROOTMENU|x\r\nE||SUBMENU|e.mnu"},
    {"mnu\\a.mnu", "a1||ROOTMENU|x\r\na2||ROOTMENU|x\r\na3||ROOTMENU|x"},
    {"mnu\\one.mnu", "only||ROOTMENU|x"},
    {"mnu\\e.mnu", "e1||ROOTMENU|x\r\ne2||ROOTMENU|x"},
};
const Rows kClosed = {"12:00"};

// A key, or its long press when negative.
const int L = -1;

class KeysTest : public QuickfanTest {
 protected:
  // Closes the menu, opens it again and unloads with the kill key: the next start has fresh
  // cursors.
  void unload() {
    for (int i = 0; i < 3 && menu_open(); ++i) controls().key(LEFT_BUTTON);
    ASSERT_FALSE(menu_open());
    open();
    controls().key('*');
    ASSERT_EQ(phone().log().with("END").size(), phone().log().with("START").size()) << "the program ended";
  }

  void press(const std::vector<int>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == L)
        controls().longpress(keys[++i]);
      else
        controls().key(keys[i]);
    }
  }
};

TEST_F(KeysTest, WithTheCursor) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    Rows selected;
  } cases[] = {
      {"opens on the first item", {}, {"1.A"}},
      {"up on the first selects the last", {UP_BUTTON}, {"5.E"}},
      {"down on the last selects the first", {UP_BUTTON, DOWN_BUTTON}, {"1.A"}},
      {"the volume keys move too", {VOL_DOWN_BUTTON, VOL_DOWN_BUTTON, VOL_UP_BUTTON}, {"2.B"}},
      {"a digit carries out its item", {'1'}, {"1.a1"}},
      {"the centre key the highlighted one", {DOWN_BUTTON, ENTER_BUTTON}, {"1.only"}},
      {"and right", {UP_BUTTON, RIGHT_BUTTON}, {"1.e1"}},
      {"a menu of one item keeps its cursor", {'2', UP_BUTTON, DOWN_BUTTON, DOWN_BUTTON}, {"1.only"}},
      {"left goes back to the parent's cursor", {DOWN_BUTTON, ENTER_BUTTON, LEFT_BUTTON}, {"2.B"}},
      {"the close key too", {DOWN_BUTTON, ENTER_BUTTON, RED_BUTTON}, {"2.B"}},
      {"each menu keeps its cursor", {'1', DOWN_BUTTON, LEFT_BUTTON, '1'}, {"2.a2"}},
      {"ROOTMENU goes to the top menu", {DOWN_BUTTON, DOWN_BUTTON, '1', DOWN_BUTTON, '3'}, {"3.C"}},
      {"0 does nothing", {'0'}, {"1.A"}},
      {"nor a digit past the count", {'6', '9'}, {"1.A"}},
      {"other keys do nothing", {'#', 10, 100}, {"1.A"}},
      {"left in the top menu closes it", {LEFT_BUTTON}, kClosed},
      {"the close key too", {RED_BUTTON}, kClosed},
      {"ROOTMENU in the top menu stays", {'3'}, {"1.A"}},
      {"a long press moves twice", {L, DOWN_BUTTON}, {"3.C"}},
      {"a long digit acts twice: into A, then A's first item", {L, '1'}, {"1.A"}},
  };
  menu_files(kMenus);
  for (const Case& c : cases) {
    start();
    open();
    press(c.keys);
    EXPECT_EQ(selected(), c.selected) << c.what;
    unload();
  }
}

TEST_F(KeysTest, WithoutTheCursor) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    Rows shown;
  } cases[] = {
      {"every label, no highlight", {}, {"1.A", "2.B", "3.C", "4.D", "5.E"}},
      {"the joystick does nothing", {DOWN_BUTTON, UP_BUTTON, ENTER_BUTTON, RIGHT_BUTTON}, {"1.A", "2.B", "3.C", "4.D", "5.E"}},
      {"5 carries out the fifth item", {'5'}, {"1.e1", "2.e2"}},
      {"left goes back", {'5', LEFT_BUTTON}, {"1.A", "2.B", "3.C", "4.D", "5.E"}},
  };
  settings({{"Enable cursor", "No"}});
  menu_files(kMenus);
  for (const Case& c : cases) {
    start();
    open();
    press(c.keys);
    EXPECT_EQ(selected(), c.shown) << c.what;
    unload();
  }
}

// The reload and kill keys are looked at before the menu's own keys: set to the joystick's down
// and up, those reload and unload.
TEST_F(KeysTest, ReloadAndKillComeFirst) {
  settings({{"Menu reload key code", "3c"}, {"Menu Kill key code", "3B"}});
  menu_files(kMenus);
  start();
  open();
  controls().key('1');
  messages();
  controls().key(DOWN_BUTTON);
  EXPECT_FALSE(menu_open());
  EXPECT_EQ(messages().size(), 1u);  // reloaded
  open();
  EXPECT_EQ(selected(), Rows{"1.A"});  // a new tree: the cursors start again
  controls().key(UP_BUTTON);
  EXPECT_EQ(phone().log().with("END"), Rows{"END Quickfan"});
}

}  // namespace
}  // namespace quickfan
