// The firmware's menu and its boxes, as the MenuProbe program uses them: header, items made on
// demand, soft-key codes and the handler's results, default keys, menus stacked, boxes' answers.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "family_fixture.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "widgets/boxes.h"

namespace {

using Texts = std::vector<std::string>;
using Events = std::vector<int>;

class MenuTest : public phonetest::FamilyTest {
 protected:
  void open(const std::optional<std::string>& file = std::nullopt) {
    boot_family();
    read_ = 0;
    ASSERT_TRUE(start("MenuProbe", file));
    for (const auto& image : phone().loader().images())
      if (image->name == "MenuProbe" && !image->released) probe_ = image.get();
    ASSERT_NE(probe_, nullptr);
  }
  // What the probe noted since the last call.
  Events seen() {
    if (probe_->released) {
      ADD_FAILURE() << "the probe has ended";
      return {};
    }
    const int* all = static_cast<const int*>(phone().loader().symbol(*probe_, "seen"));
    int count = *static_cast<const int*>(phone().loader().symbol(*probe_, "seen_count"));
    Events out(all + read_, all + count);
    read_ = size_t(count);
    return out;
  }
  bool ended() { return !phone().log().with("END MenuProbe").empty(); }
  // Only while the program runs: its image goes when it ends.

  int cursor() {
    int value = -1;
    GUI* top = phone().tasks().top_gui();
    phone().guarded([&] { value = svc_GetCurMenuItem(top); });
    return value;
  }
  sim::Image* probe_ = nullptr;
  size_t read_ = 0;
};

// Python's decoding of the 8-bit label "\xCF\xF3\xED\xEA\xF2 3": the menu must show the same.
std::string python_cp1251() {
  FILE* p = popen("python3 -c \"import sys; sys.stdout.buffer.write(b'\\xcf\\xf3\\xed\\xea\\xf2 3'.decode('cp1251')"
                  ".encode('utf-8'))\"",
                  "r");
  std::string out;
  for (int c; p && (c = fgetc(p)) != EOF;) out.push_back(char(c));
  if (p) pclose(p);
  return out;
}

TEST_P(MenuTest, ShowsHeaderItemsAndSoftKeysAndStartsOnTheFirstItemAsked) {
  open();
  EXPECT_EQ(texts(), (Texts{"Probe menu", "First", "Second", python_cp1251(), "Fourth", "Fifth", "Select", "Back"}));
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(seen(), (Events{1000 + MENU_HOOK_FOCUS, 1000 + MENU_HOOK_DRAWN}));
  expect_family_screen("menu");
}

TEST_P(MenuTest, UpAndDownWrapAndTheHandlerSeesEveryKeyMessage) {
  open();
  seen();
  controls().key(DOWN_BUTTON);
  EXPECT_EQ(cursor(), 4);
  controls().key(DOWN_BUTTON);
  EXPECT_EQ(cursor(), 0);
  controls().key(UP_BUTTON);
  EXPECT_EQ(cursor(), 4);
  Events events = seen();
  controls().longpress(UP_BUTTON);
  EXPECT_EQ(cursor(), 2) << "the press and the long press each move";
  EXPECT_EQ(std::count(events.begin(), events.end(), 3000 + DOWN_BUTTON), 4) << "press and release, twice";
  EXPECT_EQ(std::count(events.begin(), events.end(), 1000 + MENU_HOOK_DRAWN), 3) << "drawn after each move";
}

// Positive results, the default close and the program's own close all end the menu, its CSM and
// the program (what the handler saw is gone with it; the soft keys' codes show below).
TEST_P(MenuTest, EachWayOfClosingEndsTheProgram) {
  for (int key : {LEFT_SOFT, GREEN_BUTTON, RIGHT_SOFT, RED_BUTTON, int('4')}) {
    SCOPED_TRACE(key);
    open();
    controls().key(key);
    EXPECT_TRUE(ended());
    EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms) << "the phone's own CSMs only";
  }
}

TEST_P(MenuTest, ACountBelowTheCursorShowsNothingPastItAndLeavesTheCursor) {
  open();
  controls().key('3');
  EXPECT_EQ(texts(), (Texts{"Probe menu", "First", "Second", "Select", "Back"}));
  EXPECT_EQ(cursor(), 3) << "the program moves it itself";
  controls().key(DOWN_BUTTON);
  EXPECT_EQ(cursor(), 0) << "past the last item: the first";
}

// A second menu over the first: the first loses the focus (9), gets it back (10) and is drawn
// again when the second closes.
TEST_P(MenuTest, AMenuOverAMenuGivesTheFocusBack) {
  open();
  seen();
  controls().key(ENTER_BUTTON);
  // Its title by a language-pack number, as the first's "Back".
  EXPECT_EQ(texts(), (Texts{"Options", "First", "Second", python_cp1251(), "Select", "Back"}));
  Events opened = seen();
  // The release of the centre key reaches the second menu, with its own table's code.
  EXPECT_EQ(opened, (Events{3000 + 0x3D, 1000 + MENU_HOOK_UNFOCUS, 2000 + MENU_HOOK_FOCUS, 2000 + MENU_HOOK_DRAWN,
                            3000 + 0x3D}));
  controls().key(RIGHT_SOFT);
  EXPECT_FALSE(ended());
  Events closed = seen();
  // The second menu closes on the press; the release goes to the first.
  EXPECT_EQ(closed, (Events{3000 + 0x01, 2000 + MENU_HOOK_UNFOCUS, 1000 + MENU_HOOK_FOCUS, 1000 + MENU_HOOK_DRAWN,
                            3000 + 0x01}));
  EXPECT_EQ(texts().front(), "Probe menu");
  EXPECT_EQ(cursor(), 3);
}

// The handler moves the cursor itself and redraws: one drawing, the default handling adds none.
TEST_P(MenuTest, TheProgramSetsTheCursorAndRedraws) {
  open();
  seen();
  controls().press('8');
  EXPECT_EQ(cursor(), 1);
  EXPECT_EQ(seen(), (Events{3000 + '8', 1000 + MENU_HOOK_DRAWN}));
  controls().release('8');
}

// FindGUIbyId gives a menu beneath another and the CSM both live in; MenuGetUserPointer what
// CreateMenu was given.
TEST_P(MenuTest, FindGUIbyIdAndTheUserPointer) {
  open();
  GUI* first = phone().tasks().top_gui();
  int first_id = phone().tasks().top_gui_id();
  void* user = nullptr;
  phone().guarded([&] { user = svc_MenuGetUserPointer(first); });
  EXPECT_EQ(user, phone().loader().symbol(*probe_, "user_data"));
  CSM_RAM* probe_csm = phone().tasks().csms().back();
  controls().key(ENTER_BUTTON);
  ASSERT_NE(phone().tasks().top_gui(), first);
  EXPECT_EQ(phone().tasks().csms().back(), probe_csm) << "the second menu opened in the same CSM";
  CSM_RAM* csm = nullptr;
  EXPECT_EQ(svc_FindGUIbyId(first_id, &csm), first);
  EXPECT_EQ(csm, probe_csm);
  EXPECT_EQ(svc_FindGUIbyId(phone().tasks().top_gui_id(), nullptr), phone().tasks().top_gui());
  csm = probe_csm;
  EXPECT_EQ(svc_FindGUIbyId(first_id + 1000, &csm), nullptr);
  EXPECT_EQ(csm, nullptr);
}

// Switching off with menus and a box open: every GUI and the CSM close, the box's procedure never
// runs, and nothing is left behind (the fixture checks the leaks).
TEST_P(MenuTest, SwitchingOffWithMenusAndABoxOpenLeavesNothingBehind) {
  for (int opener : {0, int(ENTER_BUTTON), int('2'), int('6')}) {
    SCOPED_TRACE(opener);
    open();
    if (opener) controls().key(opener);
    controls().switch_off();
    EXPECT_TRUE(ended());
    EXPECT_EQ(phone().log().with("ANSWER"), Texts{});
    EXPECT_EQ(phone().tasks().csms().size(), 1u) << "the phone's root CSM alone";
    EXPECT_EQ(phone().tasks().guis(), std::vector<GUI*>{});
    EXPECT_EQ(phone().faults(), Texts{});
    EXPECT_EQ(phone().leaks(), Texts{});
    EXPECT_FALSE(controls().answer(true));
  }
}

struct Answer {
  int probe_key;  // '2' yes/no, '5' the question of ShowDialog_Error
  int key;        // or 0: the runner's answer
  bool yes;
  int value;
};

// The keys and `answer` agree, for both kinds of question; the procedure runs after the box has
// closed and may close its CSM.
TEST_P(MenuTest, QuestionBoxesAnswerTheirProcedure) {
  const Answer cases[] = {
      {'2', LEFT_SOFT, true, 1},  {'2', ENTER_BUTTON, true, 1}, {'2', RIGHT_SOFT, false, 0}, {'2', RED_BUTTON, false, 0},
      {'2', 0, true, 1},          {'2', 0, false, 0},           {'5', LEFT_SOFT, true, 0},   {'5', ENTER_BUTTON, true, 0},
      {'5', RIGHT_SOFT, false, 1}, {'5', RED_BUTTON, false, 1}, {'5', 0, true, 0},           {'5', 0, false, 1},
  };
  for (const Answer& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.probe_key)) + " key " + std::to_string(c.key) + (c.yes ? " yes" : " no"));
    open();
    controls().key(c.probe_key);
    EXPECT_EQ(phone().log().with("ASK").size(), 1u);
    seen();
    if (c.key)
      controls().key(c.key);
    else
      EXPECT_TRUE(controls().answer(c.yes));
    EXPECT_EQ(phone().log().with("ANSWER"), Texts{"ANSWER " + std::to_string(c.value)});
    bool closes = c.probe_key == '5' && c.value == 0;
    EXPECT_EQ(ended(), closes);
    if (!closes) {
      // The box has closed and the menu has the focus again; then the procedure runs, before the
      // menu is drawn and before the next message (the key's release).
      Events events = seen();
      ASSERT_GE(events.size(), 3u);
      EXPECT_EQ(events[0], 1000 + MENU_HOOK_FOCUS);
      EXPECT_EQ(events[1], 4000 + c.value);
      EXPECT_EQ(events[2], 1000 + MENU_HOOK_DRAWN);
    }
    EXPECT_FALSE(controls().answer(true)) << "no box left";
    read_ = 0;
  }
}

TEST_P(MenuTest, ErrorBoxesCloseOnAnyKeyOrAfterTwoSeconds) {
  open();
  controls().key('6');
  EXPECT_EQ(phone().log().with("ERRBOX"), Texts{"ERRBOX Broken!"});
  seen();
  controls().key('1');
  // The box took the press and closed; the release reached the menu.
  EXPECT_EQ(seen(), (Events{1000 + MENU_HOOK_FOCUS, 1000 + MENU_HOOK_DRAWN, 3000 + '1'}));
  controls().key('7');
  EXPECT_EQ(phone().log().with("ERRBOX").back(), "ERRBOX Broken too!");
  controls().wait(sim::Boxes::kErrorTicks - 1);
  EXPECT_NE(phone().tasks().top_gui_id(), 0);
  Texts shown = texts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Broken too!"), shown.end());
  controls().wait(1);
  EXPECT_EQ(texts().front(), "Probe menu");
  EXPECT_EQ(phone().log().with("ANSWER"), Texts{});
}

TEST_P(MenuTest, AQuestionOverTheMenu) {
  open();
  controls().key('2');
  expect_family_screen("yes_no_box");
  controls().answer(false);
}

// A menu opened where no CSM's handler runs (from a keyboard hook) joins the top CSM, as
// CreateGUI does: it takes the keys while it is open, and closing it gives them back to the GUI
// beneath, the idle screen's or the program's on top.
TEST_P(MenuTest, AMenuOpenedFromAKeyHookJoinsTheTopCsmAndTakesTheKeys) {
  for (bool over_program : {false, true}) {
    SCOPED_TRACE(over_program ? "over a program" : "over the idle screen");
    open("daemon");
    if (over_program) {
      ASSERT_TRUE(start("Probe"));
    }
    CSM_RAM* top = phone().tasks().csms().back();
    int beneath = phone().tasks().top_gui_id();
    phone().log().clear();

    controls().key('*');
    int menu = phone().tasks().top_gui_id();
    ASSERT_NE(menu, beneath);
    EXPECT_EQ(phone().tasks().csm_of_gui(menu), top);
    EXPECT_EQ(texts().front(), "Probe menu");
    // The hook took the press; the release is the menu's.
    EXPECT_EQ(seen(), (Events{1000 + MENU_HOOK_FOCUS, 1000 + MENU_HOOK_DRAWN, 3000 + '*'}));
    controls().key(DOWN_BUTTON);
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(phone().log().with("KEY idle"), Texts{}) << "the idle screen gets no key while the menu is open";
    // The press closes the menu; its release is for the GUI beneath.
    controls().key(RIGHT_SOFT);
    EXPECT_EQ(phone().tasks().find_gui(menu), nullptr);
    EXPECT_EQ(phone().tasks().top_gui_id(), beneath);
    EXPECT_EQ(phone().log().with("KEY idle"), over_program ? Texts{} : Texts{"KEY idle 404 4"});

    if (over_program) {
      controls().key(RED_BUTTON);
      EXPECT_EQ(phone().log().with("END"), Texts{"END Probe"});
    } else {
      controls().key(UP_BUTTON);
      EXPECT_EQ(phone().log().with("KEY idle"), (Texts{"KEY idle 404 4", "KEY idle 403 59", "KEY idle 404 59"}));
    }
    phone().tasks().post(MMI_CEPID, MSG_IPC, 0, nullptr, nullptr);
    phone().run_until_idle();
    EXPECT_TRUE(ended());
    EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms);
    EXPECT_EQ(phone().faults(), Texts{});
    EXPECT_EQ(phone().leaks(), Texts{});
  }
}

// A program that ends while its menus are open in another CSM's stack: they go with its image (a
// leak of the program's), the GUI beneath has the focus and the keys again, and nothing runs into
// the released image.
TEST_P(MenuTest, MenusLeftInAnotherCsmGoWithTheImage) {
  expect_clean_ = false;
  open("daemon");
  int idle_gui = phone().tasks().top_gui_id();
  const Texts idle = texts();
  controls().key('*');
  int first = phone().tasks().top_gui_id();
  controls().key(ENTER_BUTTON);
  int second = phone().tasks().top_gui_id();
  ASSERT_NE(second, first);
  phone().log().clear();

  phone().tasks().post(MMI_CEPID, MSG_IPC, 0, nullptr, nullptr);
  phone().run_until_idle();
  EXPECT_TRUE(ended());
  EXPECT_EQ(phone().leaks(), (Texts{"LEAK MenuProbe gui " + std::to_string(first),
                                    "LEAK MenuProbe gui " + std::to_string(second)}));
  EXPECT_EQ(phone().tasks().top_gui_id(), idle_gui);
  controls().key(UP_BUTTON);
  EXPECT_EQ(phone().log().with("KEY idle"), (Texts{"KEY idle 403 59", "KEY idle 404 59"}));
  EXPECT_EQ(texts(), idle);
  EXPECT_EQ(phone().faults(), Texts{});
}

// A program that unloads with its CSM and its menu still open (and an error box over them): the
// menu and the CSM are its leaks, the box goes with its CSM, and the phone goes on with the idle
// screen on top.
TEST_P(MenuTest, UnloadingWithTheMenuOpenLeavesNeitherBehind) {
  expect_clean_ = false;
  for (int key : {'9', '0'}) {
    SCOPED_TRACE(key);
    open();
    int menu = phone().tasks().top_gui_id();
    CSM_RAM* csm = phone().tasks().csm_of_gui(menu);
    ASSERT_NE(csm, nullptr);
    std::string csm_id = std::to_string(csm->id);
    controls().key(key);
    EXPECT_TRUE(ended());
    EXPECT_EQ(phone().leaks(), (Texts{"LEAK MenuProbe gui " + std::to_string(menu), "LEAK MenuProbe csm " + csm_id}));
    EXPECT_EQ(phone().tasks().guis().size(), 1u) << "the idle screen's alone";
    CSM_RAM* top = phone().tasks().csm_of_gui(phone().tasks().top_gui_id());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->id, phone().tasks().idle_csm_id());
    phone().log().clear();
    controls().key(UP_BUTTON);
    EXPECT_EQ(phone().log().with("KEY idle"), (Texts{"KEY idle 403 59", "KEY idle 404 59"}));
    EXPECT_EQ(phone().faults(), Texts{});
  }
}

PHONE_FAMILIES(MenuTest);

}  // namespace
