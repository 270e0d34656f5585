// The input dialog: building it from a queue, editing, the key hook's results, soft keys, the
// global hook, reading and writing items, scrolling, and what it owns.
#include <algorithm>

#include <firmware/constants.h>

#include "widgets/input_dialog.h"
#include "phone_fixture.h"
#include "screen/screen.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "text/wide.h"

namespace {

using phonetest::PhoneTest;

// One edit item to queue; maxlen is 64 unless the case gives it.
struct Item {
  int type;
  std::u16string text;
  int maxlen = 64;
};

// What the hooks saw, and what the key hook answers.
struct Hooks {
  std::vector<int> commands;
  // Each entry pairs the message id (key down or up) with the key code the hook received.
  std::vector<std::pair<int, int>> keys;  // message, keys as the hook received them
  // Returned by record_key for every key, so a test decides the dialog's default handling by
  // setting it first.
  int result = DIALOG_KEY_DEFAULT;
} hooks;

// Records presses and releases alike.
int record_key(GUI*, GUI_MSG* msg) {
  hooks.keys.emplace_back(msg->gbsmsg->msg, msg->keys);
  return hooks.result;
}
void record_command(GUI*, int cmd) { hooks.commands.push_back(cmd); }

// Left soft key with code 0x18 and right with code 1; the third field carries the label's address
// as an int32_t. SoftKeysGiveTheirCodesAndLabels shows these codes reaching the key hook in place
// of the soft keys.
const SOFTKEY_DESC kSoftKeys[] = {{0x18, 0, int32_t(reinterpret_cast<intptr_t>("Select"))},
                                  {1, 0, int32_t(reinterpret_cast<intptr_t>("Back"))}};
// Two entries and no centre entry, so ENTER reaches the hook as ENTER_BUTTON.
const SOFTKEYSTAB kSoftKeyTable = {kSoftKeys, 2};
const HEADER_DESC kHeader = {{0, 0, 131, 17}, nullptr, int32_t(reinterpret_cast<intptr_t>("Form")), LGP_NULL};

class Dialog : public PhoneTest {
 protected:
  // hooks is a global, so it is reset for each test. desc_ wires in the recording hooks and the
  // soft key table, with the body rectangle starting just below the header's.
  void SetUp() override {
    hooks = Hooks{};
    boot();
    desc_ = INPUTDIA_DESC{1, record_key, record_command, nullptr, 0, &kSoftKeyTable, {0, 18, 131, 161}, 4,
                          100, 101, {}};
  }

  // Each item is built in one local text buffer that holds up to 299 characters. Adding an item
  // must succeed for each one.
  void* queue_of(const std::vector<Item>& items) {
    void* eq = svc_AllocEQueue(svc_malloc_adr(), svc_mfree_adr());
    uint16_t body[300];
    WSHDR ws;
    for (const Item& item : items) {
      sim::ws_init_local(&ws, body, 299);
      sim::ws_assign(&ws, item.text);
      EDITCONTROL ec;
      svc_PrepareEditControl(&ec);
      svc_ConstructEditControl(&ec, item.type, ECF_NORMAL, &ws, item.maxlen);
      EXPECT_GT(svc_AddEditControlToEditQend(eq, &ec, svc_malloc_adr()), 0);
    }
    return eq;
  }

  // The fourth argument is the do_mfree flag that LeavesNothingBehindWhenItCloses tests. The idle
  // run lets the dialog draw and send its first hook commands before the test goes on.
  int open(const std::vector<Item>& items, void* user_pointer = nullptr) {
    id_ = svc_CreateInputTextDialog(&desc_, &kHeader, queue_of(items), 1, user_pointer);
    phone().run_until_idle();
    return id_;
  }

  // nullptr once the dialog has closed.
  GUI* gui() { return phone().tasks().find_gui(id_); }

  // Items are numbered from 1 in queue order; the extraction must succeed.
  std::u16string text(int n) {
    EDITCONTROL ec;
    EXPECT_EQ(svc_ExtractEditControl(gui(), n, &ec), 1);
    return sim::ws_text(ec.pWS);
  }

  // The whole text must match one visible text exactly.
  bool shown(const std::string& text) {
    auto texts = phone().screen().visible_texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  INPUTDIA_DESC desc_{};
  int id_ = 0;
};

TEST_F(Dialog, EditsTheFocusedItemAtTheCursorWithinItsLength) {
  open({{ECT_CAPTION, u"Name:"}, {ECT_TEXT, u"ab", 5}});
  // Item 2 is the text "ab", and position 3 is just after it.
  EXPECT_EQ(svc_EDIT_GetCursorPos(gui()), 3) << "the first editable item, cursor after its text";
  EXPECT_TRUE(sim::type_text(phone(), u"c"));
  controls().key(LEFT_BUTTON);
  controls().key('1');
  // LEFT puts the cursor between "ab" and "c", so '1' goes in there.
  EXPECT_EQ(text(2), u"ab1c");
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(text(2), u"abc") << "the right soft key erases before the cursor";
  EXPECT_TRUE(sim::type_text(phone(), u"xyz"));
  // With maxlen 5, only "xy" of "xyz" fits into "abc", at the cursor before "c".
  EXPECT_EQ(text(2), u"abxyc") << "typing stops at the item's length";
  EXPECT_EQ(svc_EDIT_GetCursorPos(gui()), 5);
  controls().key(RIGHT_BUTTON);
  controls().key(RIGHT_BUTTON);
  // Position 6 is one past the five characters; the second right does not move it.
  EXPECT_EQ(svc_EDIT_GetCursorPos(gui()), 6) << "the cursor stops after the last character";
  EXPECT_EQ(text(1), u"Name:");
}

TEST_F(Dialog, KeyHookResultDecidesWhatFollows) {
  open({{ECT_TEXT, u""}});
  // The hook answers HANDLED for the next key.
  hooks.result = DIALOG_KEY_HANDLED;
  controls().key('5');
  EXPECT_EQ(text(1), u"") << "a handled key gets no default handling";
  hooks.result = DIALOG_KEY_DEFAULT;
  controls().key('5');
  EXPECT_EQ(text(1), u"5");
  // One press each for the HANDLED and the DEFAULT turn, each seen as a down and then an up.
  std::vector<std::pair<int, int>> both = {{KEY_DOWN, '5'}, {KEY_UP, '5'}};
  EXPECT_EQ(hooks.keys, (std::vector<std::pair<int, int>>{both[0], both[1], both[0], both[1]}))
      << "the hook sees presses and releases";
  hooks.result = DIALOG_KEY_CLOSE;
  controls().key('5');
  EXPECT_EQ(gui(), nullptr);
}

TEST_F(Dialog, ClosingKeysWhenTheHookLeavesThemToTheDialog) {
  // The same open() on the same phone for both keys; each must close its own dialog.
  for (int key : {RED_BUTTON, RIGHT_SOFT}) {
    SCOPED_TRACE(key);
    open({{ECT_CAPTION, u"x"}, {ECT_TEXT, u""}});
    controls().key(key);
    EXPECT_EQ(gui(), nullptr) << "red closes; the right soft key closes with nothing to erase";
  }
}

TEST_F(Dialog, SoftKeysGiveTheirCodesAndLabels) {
  open({{ECT_TEXT, u"t"}});
  EXPECT_TRUE(shown("Select"));
  EXPECT_TRUE(shown("Back"));
  // With HANDLED, the soft keys do nothing by default, so the dialog stays open to have its soft
  // key replaced.
  hooks.result = DIALOG_KEY_HANDLED;
  controls().key(LEFT_SOFT);
  controls().key(RIGHT_SOFT);
  controls().key(ENTER_BUTTON);  // no centre entry in the table
  SOFTKEY_DESC save = {0x77, 0, int32_t(reinterpret_cast<intptr_t>("Save"))};
  // Replaces the right soft key's code and label; the idle run redraws the soft key bar.
  svc_SetSoftKey(gui(), &save, SOFTKEY_RIGHT);
  phone().run_until_idle();
  EXPECT_TRUE(shown("Save"));
  EXPECT_FALSE(shown("Back"));
  controls().key(RIGHT_SOFT);
  std::vector<int> codes;
  // Releases are left out, so each press counts once.
  for (auto [msg, keys] : hooks.keys)
    if (msg == KEY_DOWN) codes.push_back(keys);
  EXPECT_EQ(codes, (std::vector<int>{0x18, 1, ENTER_BUTTON, 0x77}));
}

TEST_F(Dialog, GlobalHookSeesFocusUpdatesAndUnfocus) {
  open({{ECT_TEXT, u""}});
  // Opening gives focus and then an update.
  EXPECT_EQ(hooks.commands, (std::vector<int>{DIALOG_HOOK_FOCUS, DIALOG_HOOK_UPDATE}));
  hooks.commands.clear();
  controls().key('1');
  // A typed key gives one update.
  EXPECT_EQ(hooks.commands, (std::vector<int>{DIALOG_HOOK_UPDATE}));
  hooks.commands.clear();
  int first = id_;
  open({{ECT_TEXT, u"second"}});
  // The first command the hook sees after the second dialog opens is the first dialog's unfocus;
  // both dialogs share desc_ and so share the hooks.
  EXPECT_EQ(hooks.commands.front(), DIALOG_HOOK_UNFOCUS) << "the first dialog loses the focus to the second";
  EXPECT_EQ(phone().tasks().top_gui_id(), id_);
  EXPECT_NE(id_, first);
}

TEST_F(Dialog, ExtractGivesTheDialogsOwnTextAndStoreTakesItBack) {
  // &hooks serves only as a recognisable user pointer.
  open({{ECT_CAPTION, u"Answer:"}, {ECT_READ_ONLY, u"old", 6}}, &hooks);
  EDITCONTROL ec;
  ASSERT_EQ(svc_ExtractEditControl(gui(), 2, &ec), 1);
  EXPECT_EQ(ec.type, ECT_READ_ONLY);
  EXPECT_EQ(ec.maxlen, 6);
  // Writing through the extracted pWS changes the dialog's item directly, with no store.
  sim::ws_assign(ec.pWS, u"new");
  EXPECT_EQ(text(2), u"new") << "pWS is the item's own text";

  uint16_t body[20];
  WSHDR other;
  sim::ws_init_local(&other, body, 19);
  sim::ws_assign(&other, u"much too long");
  ec.pWS = &other;
  // Stored from a text the dialog does not own: 13 characters cut to the item's maxlen of 6.
  EXPECT_EQ(svc_StoreEditControl(gui(), 2, &ec), 1);
  EXPECT_EQ(text(2), u"much t") << "a foreign text is copied, cut at the item's length";
  phone().run_until_idle();
  EXPECT_TRUE(shown("much t"));

  // maxlen is set first to show that failed extractions leave the record as it was.
  EDITCONTROL untouched;
  untouched.maxlen = 99;
  // There are only two items, so 3 is out of range, and numbering starts at 1, so 0 is too.
  EXPECT_EQ(svc_ExtractEditControl(gui(), 3, &untouched), 0);
  EXPECT_EQ(svc_ExtractEditControl(gui(), 0, &untouched), 0);
  EXPECT_EQ(svc_StoreEditControl(gui(), 3, &ec), 0);
  EXPECT_EQ(untouched.maxlen, 99);
  EXPECT_EQ(svc_EDIT_GetUserPointer(gui()), &hooks);
}

TEST_F(Dialog, FocusWalksTheItemsThatTakeItAndTheViewFollows) {
  std::vector<Item> items;
  // Every third item, starting with item 0, is a caption; the other 20 are read-only and take the
  // focus.
  for (int i = 0; i < 30; ++i) {
    std::string label = "item " + std::to_string(i);
    items.push_back({i % 3 ? ECT_READ_ONLY : ECT_CAPTION, std::u16string(label.begin(), label.end())});
  }
  open(items);
  EXPECT_TRUE(shown("item 0"));
  EXPECT_FALSE(shown("item 29"));
  // "item 1" is dialog item 2, and 7 is the position after its six characters.
  EXPECT_EQ(svc_EDIT_GetCursorPos(gui()), 7) << "item 1, the first that takes the focus";
  // 19 moves go from the first of the 20 focusable items to the last, item 29.
  for (int i = 0; i < 19; ++i) controls().key(DOWN_BUTTON);
  EXPECT_TRUE(shown("item 29"));
  EXPECT_FALSE(shown("item 0"));
  controls().key(DOWN_BUTTON);  // nothing further down: the view stays
  EXPECT_TRUE(shown("item 29"));
  // 19 moves back return the focus to item 1.
  for (int i = 0; i < 19; ++i) controls().key(UP_BUTTON);
  EXPECT_TRUE(shown("item 1"));
  controls().key(UP_BUTTON);  // no item above takes the focus: the caption above scrolls in
  EXPECT_TRUE(shown("item 0"));
}

TEST_F(Dialog, LeavesNothingBehindWhenItCloses) {
  // Taken before opening, so everything the dialog allocates must be given back.
  size_t before = phone().heap().used();
  open({{ECT_CAPTION, u"a"}, {ECT_TEXT, u"b"}});
  controls().key(RED_BUTTON);
  EXPECT_EQ(phone().heap().used(), before);

  // Out of memory when opening: the dialog is not made, and do_mfree still frees the queue.
  void* eq = queue_of({{ECT_TEXT, u"x"}});
  // The next allocation fails, so creating the dialog returns 0; with do_mfree set to 1 the queue
  // is still freed.
  phone().heap().fail_next(1);
  EXPECT_EQ(svc_CreateInputTextDialog(&desc_, &kHeader, eq, 1, nullptr), 0);
  EXPECT_EQ(phone().heap().used(), before);

  // Without do_mfree the emptied queue stays the caller's.
  eq = queue_of({{ECT_TEXT, u"x"}});
  // do_mfree is 0: after closing, the queue is still on the heap until the caller frees it.
  id_ = svc_CreateInputTextDialog(&desc_, &kHeader, eq, 0, nullptr);
  EXPECT_NE(id_, 0);
  controls().key(RED_BUTTON);
  EXPECT_NE(phone().heap().find(eq), nullptr);
  svc_mfree(eq);
  EXPECT_EQ(phone().heap().used(), before);
}

TEST_F(Dialog, AnItemTypeThePhoneDoesNotProvideFaults) {
  // Cleared because this test causes a fault on purpose.
  expect_clean_ = false;
  EDITCONTROL ec;
  // Type 2 faults inside the guard, so guarded() returns false, and the fault text names the type.
  EXPECT_FALSE(phone().guarded([&] { svc_ConstructEditControl(&ec, 2, ECF_NORMAL, nullptr, 10); }));
  EXPECT_NE(phone().faults().at(0).find("edit control type 2 is not provided"), std::string::npos);
}

}  // namespace
