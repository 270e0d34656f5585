// The dialler the idle screen opens: how it opens, its keys, the hook's place before drawing, its
// edit control, and the records a program may patch (definition, rectangles, the number's drawing).
#include <firmware/constants.h>

#include <cstring>
#include <string>
#include <vector>

#include "phone_fixture.h"
#include "screen/screen.h"
#include "screens/dialler.h"
#include "state/calls.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "text/wide.h"

namespace {

// What a program patching the dialler would see, recorded in order.
std::vector<std::string> events;
// Copy of the dialler's definition that patch() fills and points the dialler at; it sits at
// namespace scope so that pointer stays valid after patch() returns.
DIALLER_DESC patched;
// The dialler's own definition, saved by patch() so the recording handlers can pass each call on
// to it.
const DIALLER_DESC* original;
int key_override = -1;  // >= 0: the key code handed on in its place
int result_override = 0;  // non-zero: returned without calling the dialler's own handler
// Copy of the number item's method table with redraw replaced; the item points at this copy for
// the rest of the test.
DIALLER_NUMBER_METHODS number_methods;
// The item's redraw as it was before patching, called by patched_number so the number is still
// drawn.
void (*own_number_redraw)(void*);

// Records only the dialler-opened message and returns 1 for every message, so the listener never
// ends itself.
int opened(CSM_RAM*, GBS_MSG* msg) {
  if (msg->msg == IDLE_DIALLER_OPENED) events.push_back("opened");
  return 1;
}
void nothing(CSM_RAM*) {}
const int kStates[1] = {0};
// A one-state CSM whose data is a bare CSM_RAM; creating it before the dialler opens lets it
// receive the opening message.
const CSM_DESC kListener = {opened, nothing, nothing, sizeof(CSM_RAM), 1, kStates, {}};

// Logs the key before anything else, so overridden and swallowed keys are recorded too. A non-zero
// result_override is returned without calling the dialler's handler. Otherwise a key_override of 0
// or more replaces msg->keys, so the original handler sees the new code.
int patched_key(GUI* gui, GUI_MSG* msg) {
  events.push_back("key " + std::to_string(msg->keys));
  if (result_override) return result_override;
  if (key_override >= 0) msg->keys = int16_t(key_override);
  return original->onkey(gui, msg);
}
// Logs the command and then passes it on; the order of the log lines shows whether the hook runs
// before the number is drawn.
void patched_hook(GUI* gui, int cmd) {
  events.push_back("hook " + std::to_string(cmd));
  original->global_hook(gui, cmd);
}
// Logs each redraw of the number item, then draws it the usual way.
void patched_number(void* item) {
  events.push_back("number");
  own_number_redraw(item);
}

class Dialler : public phonetest::PhoneTest {
 protected:
  // Tests call this again inside their loops, so it clears the globals that patched handlers read,
  // and boot() gives each case a fresh phone.
  void SetUp() override {
    events.clear();
    key_override = -1;
    result_override = 0;
    boot();
  }
  // The idle CSM is found through the id the CSM root holds.
  IDLE_CSM* idle() { return reinterpret_cast<IDLE_CSM*>(svc_FindCSMbyID(svc_CSM_root()->idle_id)); }
  // Returns nullptr while the idle CSM's dialler_id is 0; the tests use this to check that the
  // dialler is closed.
  GUI* dialler() { return idle()->dialler_id ? phone().tasks().find_gui(idle()->dialler_id) : nullptr; }
  // Expects the dialler to be open; the number is read through the edit-control service, as a
  // program would read it.
  std::u16string number() {
    EDITCONTROL ec;
    EXPECT_EQ(svc_ExtractEditControl(dialler(), DIALLER_NUMBER_CONTROL, &ec), 1);
    return sim::ws_text(ec.pWS);
  }
  // Points the dialler at a copy of its definition with the recording handlers.
  void patch() {
    // The dialler must be open, because its current definition is the one that gets copied.
    original = static_cast<const DIALLER_DESC*>(dialler()->definition);
    patched = *original;
    patched.onkey = patched_key;
    patched.global_hook = patched_hook;
    // Only the GUI's definition pointer changes; the copy's other fields still come from the
    // original.
    dialler()->definition = &patched;
  }
};

TEST_F(Dialler, ADigitStarOrHashOnTheUnlockedIdleScreenOpensItWithThatKey) {
  struct Case {
    int key;
    bool locked;
    bool opens;
  } cases[] = {{'5', false, true}, {'*', false, true}, {'#', false, true}, {'0', false, true},
               {'5', true, false}, {ENTER_BUTTON, false, false}, {GREEN_BUTTON, false, false}};
  for (const Case& c : cases) {
    // Each case starts from a freshly booted phone, so the lock setting and any open dialler do
    // not carry over.
    SetUp();
    controls().set("lock", {c.locked ? "on" : "off"});
    // Taken before the key, so the branch where nothing opens can check that the same idle GUI is
    // still on top.
    int idle_gui = idle()->gui_id;
    controls().key(c.key);
    EXPECT_EQ(dialler() != nullptr, c.opens) << c.key;
    if (!c.opens) {
      EXPECT_EQ(idle()->dialler_id, 0);
      EXPECT_TRUE(svc_IsGuiOnTop(idle_gui));
      continue;
    }
    EXPECT_TRUE(svc_IsGuiOnTop(idle()->dialler_id)) << "word 76 names the dialler on top";
    EXPECT_EQ(svc_GetTopGUI(), dialler());
    // Exactly the one character of the key that opened it, e.g. '5' gives u"5".
    EXPECT_EQ(number(), std::u16string(1, char16_t(c.key)));
    // Positions count from 1, so 2 puts the cursor after the single character.
    EXPECT_EQ(svc_EDIT_GetCursorPos(dialler()), 2);
  }
}

TEST_F(Dialler, EveryCsmHearsOfItBeforeItsFirstDrawingAndTheHookComesBeforeEveryDrawingAfterAChange) {
  // Created before the key, so the listener exists when the opening message goes out.
  phone().tasks().create_csm(&kListener);
  controls().key('7');
  ASSERT_NE(dialler(), nullptr);
  ASSERT_EQ(events, std::vector<std::string>{"opened"});
  // A program patching on that message sees the hook's 7 before the number is drawn.
  events.clear();
  patch();
  // The number item's data holds a pointer to its method table; swapping that pointer patches
  // redraw for this item alone.
  auto* item = static_cast<DIALLER_NUMBER*>(svc_GetDataOfItemByID(dialler(), DIALLER_ITEM));
  ASSERT_NE(item, nullptr);
  number_methods = *item->methods;
  own_number_redraw = number_methods.redraw;
  number_methods.redraw = patched_number;
  item->methods = &number_methods;
  // One press and one release of '1' (code 49).
  controls().key('1');
  // The press reaches the key handler, the hook gets 7 because the number changed, and only then
  // is the number redrawn; the release reaches the key handler alone.
  EXPECT_EQ(events, (std::vector<std::string>{"key 49", "hook 7", "number", "key 49"}))
      << "the press changes the number, which is told before drawing; the release changes nothing";
  events.clear();
  // A redraw with no change in between draws the number without calling the hook.
  svc_REDRAW();
  phone().run_until_idle();
  EXPECT_EQ(events, std::vector<std::string>{"number"}) << "no change, no 7";
  // The 7 that opened the dialler, followed by the 1 typed after patching.
  EXPECT_EQ(number(), u"71");
}

TEST_F(Dialler, OwnKeysTypeMoveEraseAndClose) {
  struct Step {
    int key;
    std::u16string number;
    int cursor;  // EDIT_GetCursorPos
  } steps[] = {
      {'1', u"1", 2},          {'2', u"12", 3},   {'3', u"123", 4},  {LEFT_BUTTON, u"123", 3},
      {LEFT_BUTTON, u"123", 2}, {'9', u"1923", 3}, {RIGHT_SOFT, u"123", 2}, {RIGHT_BUTTON, u"123", 3},
      {RIGHT_BUTTON, u"123", 4}, {RIGHT_BUTTON, u"123", 4}, {RIGHT_SOFT, u"12", 3}, {LEFT_BUTTON, u"12", 2},
      {LEFT_BUTTON, u"12", 1},  {LEFT_BUTTON, u"12", 1}, {RIGHT_SOFT, u"12", 1},
  };
  for (const Step& s : steps) {
    controls().key(s.key);
    // The dialler has to stay open after every step, including the erase at position 1.
    ASSERT_NE(dialler(), nullptr) << s.key;
    EXPECT_EQ(number(), s.number) << s.key;
    EXPECT_EQ(svc_EDIT_GetCursorPos(dialler()), s.cursor) << s.key;
  }
  // The right soft key erases what is left before the cursor, then closes an empty dialler.
  controls().key(RIGHT_BUTTON);
  controls().key(RIGHT_BUTTON);
  controls().key(RIGHT_SOFT);
  controls().key(RIGHT_SOFT);
  ASSERT_NE(dialler(), nullptr);
  EXPECT_EQ(number(), u"");
  // An erase on an empty number closes the dialler and gives the idle screen back the top.
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(dialler(), nullptr);
  EXPECT_EQ(idle()->dialler_id, 0);
  EXPECT_TRUE(svc_IsGuiOnTop(idle()->gui_id));
}

TEST_F(Dialler, HoldsFortyCharacters) {
  controls().key('1');
  // With the opening '1', kDiallerDigits + 6 digits are typed; any beyond the limit are dropped.
  for (int i = 0; i < sim::kDiallerDigits + 5; ++i) controls().key('0' + i % 10);
  EXPECT_EQ(number().size(), size_t(sim::kDiallerDigits));
}

TEST_F(Dialler, GreenDialsTheNumberAndRedClosesWithoutDialling) {
  // A number starting with '*' is sent as USSD, any other as a call; each case types on a freshly
  // booted phone.
  for (const char* typed : {"0601123456", "*101#"}) {
    SetUp();
    for (const char* c = typed; *c; ++c) controls().key(*c);
    controls().key(GREEN_BUTTON);
    EXPECT_EQ(dialler(), nullptr);
    bool ussd = typed[0] == '*';
    EXPECT_EQ(phone().log().with(ussd ? "USSD" : "CALL"), std::vector<std::string>{std::string(ussd ? "USSD " : "CALL ") + typed});
  }
  // The red key closes the dialler and makes no call request.
  SetUp();
  controls().key('5');
  controls().key(RED_BUTTON);
  EXPECT_EQ(dialler(), nullptr);
  EXPECT_TRUE(phone().effects().of<sim::CallRequest>().empty());
}

TEST_F(Dialler, ObeysWhatTheKeyHandlerInFrontOfItSays) {
  // The dialler has to be open before patch() can copy its definition.
  controls().key('5');
  patch();
  // A key code changed in the GUI message is what the dialler's own handling sees.
  key_override = 0;
  controls().key('6');
  EXPECT_EQ(number(), u"5");
  key_override = -1;
  // Negative: handled, nothing typed.
  result_override = -1;
  controls().key('7');
  EXPECT_EQ(number(), u"5");
  // Positive closes.
  result_override = 1;
  controls().key('8');
  EXPECT_EQ(dialler(), nullptr);
}

TEST_F(Dialler, PatchedRectanglesMoveTheNumber) {
  controls().key('4');
  controls().key('2');
  // The dialler GUI is read as the dialler's own record to reach its display.
  auto* gui = reinterpret_cast<DIALLER_GUI*>(dialler());
  DIALLER_DISPLAY* display = gui->display;
  ASSERT_NE(display, nullptr);
  auto* frame = static_cast<DIALLER_FRAME*>(svc_GetDataOfItemByID(display, DIALLER_ITEM));
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->rect, nullptr);
  // Only DIALLER_ITEM has data on the display; item 1 has none.
  EXPECT_EQ(svc_GetDataOfItemByID(display, 1), nullptr);
  expect_screen("dialler");
  const RECT moved = {6, 40, 126, 100};
  // Both rectangles are overwritten in place with the same values. The redraw and the idle run let
  // the screen be drawn again before it is compared.
  std::memcpy(display->number_rect, &moved, sizeof moved);
  std::memcpy(frame->rect, &moved, sizeof moved);
  svc_REDRAW();
  phone().run_until_idle();
  expect_screen("dialler_moved");
}

}  // namespace
