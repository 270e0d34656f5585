// KEYSEND items: the keys a sequence posts and when, worked out by hand from the player's rule
// (130 ticks after the menu closed, 39 to the first step, then 262 x 15 / 100 = 39 after a key and
// 262 after a pause), also across a reload and a kill while the sequence waits.
#include <firmware/constants.h>

#include <string>
#include <vector>

#include "input/input.h"
#include "quickfan_fixture.h"

namespace quickfan {
namespace {

struct KeyEvent {
  uint64_t tick;
  int msg;
  int key;
  bool operator==(const KeyEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const KeyEvent& e) {
  return out << "{" << e.tick << " " << e.msg << " " << e.key << "}";
}

using Events = std::vector<KeyEvent>;

Events recorded;

// First in the chain: sees every key message, passes it on.
int Recorder(int key, int msg) {
  recorded.push_back({sim::Phone::current().timers().now(), msg, key});
  return KEYHOOK_NEXT;
}

class KeySendTest : public QuickfanTest {
 protected:
  // Quickfan with a top menu of one KEYSEND item; the item is carried out at the tick returned,
  // and the keys seen from then on are recorded.
  uint64_t click(const std::string& sequence, const Files& more = {}) {
    Files files = more;
    files["mnu\\main.mnu"] = "Keys||KEYSEND|" + sequence + "\r\nMore||ROOTMENU|x";
    menu_files(files);
    start();
    open();
    phone().input().add_hook(Recorder, false);
    uint64_t t0 = phone().timers().now();
    controls().key('1');
    recorded.clear();
    return t0;
  }
  // Key messages from the sequence, relative to the click.
  Events played(uint64_t t0, uint64_t until) {
    controls().wait(until - (phone().timers().now() - t0));
    Events out;
    for (KeyEvent e : recorded) out.push_back({e.tick - t0, e.msg, e.key});
    return out;
  }
  void TearDown() override {
    phone().input().remove_hook(Recorder);
    QuickfanTest::TearDown();
  }
};

TEST_F(KeySendTest, Schedules) {
  struct Case {
    const char* sequence;
    Events keys;
  } cases[] = {
      {"P*#", {{431, KEY_DOWN, '*'}, {431, KEY_UP, '*'}, {470, KEY_DOWN, '#'}, {470, KEY_UP, '#'}}},
      {"~5", {{169, LONG_PRESS, '5'}}},
      {"5~", {{169, KEY_DOWN, '5'}, {169, KEY_UP, '5'}}},  // a trailing "~" ends it
      {" x9", {{247, KEY_DOWN, '9'}, {247, KEY_UP, '9'}}},  // a blank and a character without a key
      {"LR[]^V<>@", {{169, KEY_DOWN, LEFT_SOFT},       {169, KEY_UP, LEFT_SOFT},       {208, KEY_DOWN, RIGHT_SOFT},
                     {208, KEY_UP, RIGHT_SOFT},        {247, KEY_DOWN, VOL_UP_BUTTON}, {247, KEY_UP, VOL_UP_BUTTON},
                     {286, KEY_DOWN, VOL_DOWN_BUTTON}, {286, KEY_UP, VOL_DOWN_BUTTON}, {325, KEY_DOWN, UP_BUTTON},
                     {325, KEY_UP, UP_BUTTON},         {364, KEY_DOWN, DOWN_BUTTON},   {364, KEY_UP, DOWN_BUTTON},
                     {403, KEY_DOWN, LEFT_BUTTON},     {403, KEY_UP, LEFT_BUTTON},     {442, KEY_DOWN, RIGHT_BUTTON},
                     {442, KEY_UP, RIGHT_BUTTON},      {481, KEY_DOWN, GREEN_BUTTON},  {481, KEY_UP, GREEN_BUTTON}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    uint64_t t0 = click(c.sequence);
    EXPECT_EQ(played(t0, 1000), c.keys) << c.sequence;
    phone().input().remove_hook(Recorder);
    open();
    controls().key('*');
  }
}

// The open key in a sequence opens the menu; the digits then act in it.
TEST_F(KeySendTest, SequenceDrivesTheMenu) {
  uint64_t t0 = click("!2", {{"mnu\\two.mnu", "Two||ROOTMENU|x"}});
  played(t0, 300);
  EXPECT_TRUE(menu_open());
  EXPECT_EQ(selected(), Rows{"1.Keys"});  // the ROOTMENU item 2 keeps the top menu
}

// The player keeps its own copy: a reload frees the tree the item was in, and the sequence plays
// all the same.
TEST_F(KeySendTest, ReloadWhileWaiting) {
  uint64_t t0 = click("P*#");
  menu_files({{"mnu\\main.mnu", "Other||KEYSEND|~1"}});
  open();
  controls().key(GREEN_BUTTON);
  EXPECT_FALSE(menu_open());
  Events keys = played(t0, 1000);
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(Events(keys.end() - 4, keys.end()),
            (Events{{431, KEY_DOWN, '*'}, {431, KEY_UP, '*'}, {470, KEY_DOWN, '#'}, {470, KEY_UP, '#'}}));
}

// The kill key while a sequence waits: its timers go with the program, nothing more is sent.
TEST_F(KeySendTest, KillWhileWaiting) {
  for (uint64_t wait : {10, 150, 200}) {
    uint64_t t0 = click("P*#");
    controls().wait(wait);
    open();
    controls().key('*');
    EXPECT_EQ(phone().log().with("END").size(), phone().log().with("START").size()) << "the program ended " << wait;
    recorded.clear();
    EXPECT_EQ(played(t0, 1000), Events{}) << wait;
    phone().input().remove_hook(Recorder);
  }
}

}  // namespace
}  // namespace quickfan
