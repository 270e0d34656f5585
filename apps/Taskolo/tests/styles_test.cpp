// The four activation styles, from the key gestures to what the program in front sees and
// whether the task list opens. The tables are written from the switcher's activation rules.
#include <firmware/constants.h>

#include <functional>

#include "taskolo_fixture.h"
#include "tasks/tasks.h"

namespace taskolo {
namespace {

// HOLD: press, held to a long press, release. DOWN and UP: a press or release message as the
// keypad sends it with another key still held (the keypad of the runner holds one key at a time).
enum Step { PRESS, RELEASE, TAP, HOLD, DOWN, UP };

struct Gesture {
  Step step;
  int key;
};

struct Case {
  const char* what;
  phonetest::Settings settings;
  std::vector<Gesture> gestures;
  bool opens;
  Texts seen;  // key messages that reach the screen in front: "message key"
  bool idle_in_front = false;
  bool locked = false;
};

class Styles : public TaskoloTest {
 protected:
  void run(const Case& c) {
    SCOPED_TRACE(c.what);
    boot();
    if (c.locked) controls().set("lock", {"on"});
    start_taskolo(c.settings);
    open_screen("player");
    phone().log().clear();
    for (const Gesture& g : c.gestures) {
      switch (g.step) {
        case PRESS: controls().press(g.key); break;
        case RELEASE: controls().release(g.key); break;
        case TAP: controls().key(g.key); break;
        case HOLD: controls().longpress(g.key); break;
        case DOWN:
        case UP:
          phone().tasks().post(MMI_CEPID, g.step == DOWN ? KEY_DOWN : KEY_UP, g.key, nullptr, nullptr);
          phone().run_until_idle();
          break;
      }
    }
    EXPECT_EQ(list_open(), c.opens);
    Texts seen;
    for (const std::string& line : phone().log().with("KEY player")) seen.push_back(line.substr(11));
    EXPECT_EQ(seen, c.seen);
    if (c.idle_in_front) {
      EXPECT_EQ(top_id(), idle_id());
    }
    if (list_open()) controls().key(RIGHT_SOFT);
  }
};

const phonetest::Settings kKey26 = {{"Activation key", "26"}};

phonetest::Settings with(phonetest::Settings base, const phonetest::Settings& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST_F(Styles, ShortPress) {
  const Case cases[] = {
      {"key 99 tapped", {}, {{TAP, KEY_99}}, true, {}},
      {"key 99 held: hide all", {}, {{HOLD, KEY_99}}, false, {"405 99"}, true},
      {"tapped", kKey26, {{TAP, 26}}, true, {}},
      {"held, as in FW", with(kKey26, {{"Extra: on longpress", "As in FW"}}), {{HOLD, 26}}, false,
       {"405 26", "404 26"}},
      {"held, do nothing", with(kKey26, {{"Extra: on longpress", "Do nothing"}}), {{HOLD, 26}}, false, {"405 26"}},
      {"held, launch", with(kKey26, {{"Extra: on longpress", "Launch Taskolo"}}), {{HOLD, 26}}, true, {"405 26"}},
      {"held, hide all", kKey26, {{HOLD, 26}}, false, {"405 26"}, true},
      {"another key", kKey26, {{TAP, '5'}}, false, {"403 53", "404 53"}},
      {"locked, not enabled", {{"Enable if keyboard locked", "No"}}, {{TAP, KEY_99}}, false, {}, false, true},
      {"locked, enabled", {}, {{TAP, KEY_99}}, true, {}, false, true},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(Styles, LongPress) {
  const phonetest::Settings style = with(kKey26, {{"Activation style", "Long press"}});
  const Case cases[] = {
      {"tapped: the key's own", style, {{TAP, 26}}, false, {"403 26", "404 26"}},
      {"held, as in FW", with(style, {{"Extra: on longpress", "As in FW"}}), {{HOLD, 26}}, true, {"403 26"}},
      {"held, hide all", style, {{HOLD, 26}}, true, {"403 26", "405 26"}},
      {"key 99 held", {{"Activation style", "Long press"}}, {{HOLD, KEY_99}}, true, {"405 99"}},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(Styles, StarAndHash) {
  const phonetest::Settings style = {{"Activation style", "* + #"}};
  const Case cases[] = {
      {"* held, # pressed", style, {{DOWN, '*'}, {DOWN, '#'}, {UP, '#'}, {UP, '*'}}, true, {"403 42"}},
      {"* released before #", style, {{TAP, '*'}, {TAP, '#'}}, false, {"403 42", "404 42", "403 35", "404 35"}},
      {"# alone", style, {{TAP, '#'}}, false, {"403 35", "404 35"}},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(Styles, EnterButton) {
  const phonetest::Settings style = {{"Activation style", "Enter Button"}};
  const Case cases[] = {
      {"tapped: replayed on release", style, {{TAP, ENTER_BUTTON}}, false, {"403 26", "404 26"}},
      {"held: the list, nothing for the program", style, {{HOLD, ENTER_BUTTON}}, true, {}},
      {"other keys pass", style, {{TAP, '5'}}, false, {"403 53", "404 53"}},
      {"whatever the activation key", with(style, {{"Activation key", "35"}}), {{TAP, '#'}}, false,
       {"403 35", "404 35"}},
  };
  for (const Case& c : cases) run(c);
}

// While the list is open, a release of the activation key chooses the highlighted entry.
TEST_F(Styles, ReleasingTheKeyInTheOpenListChooses) {
  start_taskolo({{"Activation style", "Long press"}});
  int lower = open_screen("calls0");
  open_screen("calls1");
  controls().longpress(KEY_99);
  ASSERT_TRUE(list_open());
  controls().key(KEY_99);
  EXPECT_FALSE(list_open());
  EXPECT_EQ(top_id(), lower);
}

}  // namespace
}  // namespace taskolo
