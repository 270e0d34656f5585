// Dialwell over the phone's dialler, as a user sees it: the list while typing, the highlight,
// calls, the number menu, the SMS editor, the vibration on connect, and nothing left behind.
#include <firmware/constants.h>

#include "dialwell_fixture.h"
#include "heap/heap.h"
#include "input/input.h"
#include "phone.h"
#include "tasks/tasks.h"
#include "timers/timers.h"

namespace dialwelltest {
namespace {

const char kBook[] =
    "@0 | last=Novák | first=Jan | mobile=+420601555101 | home=+420222555102\n"
    "@1 | last=Nováková | first=Jana | mobile=+420602555103\n"
    "@2 | first=Anna | home=111 | mobile=222 | other=444\n"
    "@5 | first=Bob | work=+420541555104\n"
    "@7 | last=Dvořák | first=Petr | work=541555105\n"
    "@9 | mobile=+420777555106\n";

// Seven names with J, K or L (key 5), one wider than a row.
const char kLongBook[] =
    "first=Jan Kolář | mobile=+420601555131\n"
    "first=Jana Klímová | mobile=+420601555132\n"
    "first=Jindřich Lukeš | mobile=+420601555133\n"
    "first=Karel Maxmilián Ferdinand z Lichtenštejna | mobile=+420601555134 | home=+420222555135\n"
    "first=Klára Jelínková | mobile=+420601555136\n"
    "first=Lenka Kovářová | work=+420541555137\n"
    "first=Ludmila Jírová | mobile=+420601555138\n";

const char kIndex[] = "0:\\System\\apo\\addr\\main";

class DiallerTest : public DialwellTest {
 protected:
  void SetUp() override {
    DialwellTest::SetUp();
    book(kBook);
  }
};

TEST_P(DiallerTest, TypedDigitsShowTheMatchesInNameOrder) {
  start_dialwell();
  type("66");  // "No": Novák, Nováková
  ASSERT_TRUE(dialler_open());
  EXPECT_TRUE(shows("Novák, Jan")) << testing::PrintToString(texts());
  EXPECT_TRUE(shows("Nováková, Jana"));
  EXPECT_TRUE(shows("Anna")) << "full-text search: \"nn\" inside the name";
  EXPECT_FALSE(shows("Bob"));
  type("8");  // "Nov" still both; then a name that matches nothing
  EXPECT_TRUE(shows("Novák, Jan"));
  type("9");
  EXPECT_FALSE(shows("Novák, Jan"));
  // A number matches from its first digit after the plus; a nameless contact shows its number.
  type("\x04\x04\x04\x04");
  type("42077");
  EXPECT_TRUE(shows("+420777555106")) << testing::PrintToString(texts());
}

TEST_P(DiallerTest, OverlayGolden) {
  start_dialwell();
  type("2");
  expect_family_screen("overlay");
}

TEST_P(DiallerTest, UpAndDownMoveTheHighlightAndNeverReachTheDialler) {
  settings({{"CallMenu if One Number", "off"}});
  start_dialwell();
  type("66");
  controls().key(UP_BUTTON);
  controls().key(DOWN_BUTTON);
  controls().key(DOWN_BUTTON);
  controls().key(DOWN_BUTTON);  // past the last: stays
  settle();
  ASSERT_TRUE(dialler_open());
  controls().key(GREEN_BUTTON);  // Nováková has one number: called at once
  settle();
  EXPECT_EQ(log_with("CALL"), std::vector<std::string>{"CALL +420602555103"});
  EXPECT_FALSE(dialler_open());
}

TEST_P(DiallerTest, TheNumberMenuStartsOnTheMobileAndStaysAfterAChoice) {
  start_dialwell();
  type("266");  // Anna: home (0), mobile (2), other (4)
  controls().key(GREEN_BUTTON);
  settle();
  EXPECT_TRUE(shows("Select number...")) << testing::PrintToString(texts());
  expect_family_screen("number_menu");
  controls().key(LEFT_SOFT);  // Select: the mobile, the second item
  settle();
  EXPECT_EQ(log_with("CALL"), std::vector<std::string>{"CALL 222"});
  EXPECT_TRUE(shows("Select number...")) << "the menu stays";
  controls().key(RIGHT_SOFT);  // Back
  settle();
  EXPECT_FALSE(shows("Select number..."));
}

TEST_P(DiallerTest, OneNumberWithTheMenuSettingOnStillOpensTheMenu) {
  start_dialwell();
  type("262");  // Bob
  controls().key(GREEN_BUTTON);
  settle();
  EXPECT_TRUE(shows("Select number..."));
  EXPECT_TRUE(log_with("CALL").empty());
}

TEST_P(DiallerTest, RightKeyMovesTheCursorMidTextAndWritesAnSmsAtTheEnd) {
  settings({{"CallMenu if One Number", "off"}});
  start_dialwell();
  type("262");  // Bob
  controls().key(LEFT_BUTTON);
  controls().key(RIGHT_BUTTON);  // mid-text: the dialler moves its cursor back to the end
  settle();
  EXPECT_FALSE(shows("Write SMS"));
  controls().key(RIGHT_BUTTON);  // at the end: the SMS editor for Bob's one number
  settle();
  EXPECT_TRUE(shows("Write SMS")) << testing::PrintToString(texts());
  EXPECT_TRUE(shows("SMS to +420541555104:"));
  expect_family_screen("sms_editor");
  type("hi");
  controls().key(GREEN_BUTTON);
  settle();
  EXPECT_EQ(log_with("SMS").size(), 1u);
  EXPECT_FALSE(shows("Write SMS"));
}

TEST_P(DiallerTest, ThirteenTypedCharactersHideTheListAndTwelveBuildItAgain) {
  start_dialwell();
  type("4207775551");
  EXPECT_TRUE(shows("+420777555106"));
  type("060");
  EXPECT_FALSE(shows("+420777555106")) << "13 characters" << testing::PrintToString(texts());
  controls().key(RIGHT_SOFT);
  settle();
  EXPECT_TRUE(shows("+420777555106")) << "12 typed: built anew";
}

TEST_P(DiallerTest, AKeyTypedDuringTheBuildDropsThePartialListAndTheNextBuildIsWhole) {
  start_dialwell();
  type("2");
  // The next key lands while the build has read its second record.
  phone().tasks().preempt_worker(4, [&] {
    phone().input().press('6');
    phone().input().release('6');
  });
  type("6");
  EXPECT_TRUE(shows("Anna")) << testing::PrintToString(texts());
  EXPECT_TRUE(phone().faults().empty());
}

TEST_P(DiallerTest, ConnectVibratesWhenTheSettingSaysSo) {
  start_dialwell();
  ASSERT_EQ(controls().set("network", {"on"}), "");
  type("5551234");
  controls().key(GREEN_BUTTON);
  ASSERT_EQ(controls().connect(), "");
  settle();
  EXPECT_EQ(log_with("VIBRA"), std::vector<std::string>{"VIBRA 50"});
  controls().wait(216);
  EXPECT_EQ(log_with("VIBRA"), (std::vector<std::string>{"VIBRA 50", "VIBRA 0"}));
}

TEST_P(DiallerTest, SwitchingOffWithTheDiallerPatchedLeavesNothingBehind) {
  start_dialwell();
  type("266");
  controls().key(GREEN_BUTTON);  // the number menu open too
  settle();
  controls().switch_off();
  EXPECT_TRUE(ended("Dialwell"));
}

// The build cannot read the book (no memory for its 64 KiB buffer, an index cut short): the list
// ends empty and complete, the call key dials the typed digits, and the next build reads the book
// again once it can.
TEST_P(DiallerTest, ABookThatCannotBeReadGivesAnEmptyListAndTheCallKeyDialsTheDigits) {
  ASSERT_EQ(controls().set("network", {"on"}), "");
  start_dialwell();
  const std::string index = read_file(kIndex);
  const size_t limit = phone().heap().limit();
  enum Cause { kNoMemory, kShortIndex };
  for (Cause cause : {kNoMemory, kShortIndex}) {
    SCOPED_TRACE(cause == kNoMemory ? "no memory" : "short index");
    if (cause == kNoMemory) phone().heap().set_limit(phone().heap().used() + 32 * 1024);
    if (cause == kShortIndex) put_file(kIndex, index.substr(0, 131));
    type("26");
    ASSERT_TRUE(dialler_open());
    EXPECT_FALSE(shows("Anna")) << testing::PrintToString(texts());
    phone().heap().set_limit(limit);
    put_file(kIndex, index);
    controls().key(GREEN_BUTTON);
    settle();
    EXPECT_EQ(log_with("CALL").back(), "CALL 26");
    ASSERT_EQ(controls().hangup(), "");
    type("26");
    EXPECT_TRUE(shows("Anna")) << "read again";
    controls().key(RED_BUTTON);
    settle();
  }
}

class LongListTest : public DialwellTest {
 protected:
  void SetUp() override {
    DialwellTest::SetUp();
    book(kLongBook);
    start_dialwell();
    type("5");
    for (int i = 0; i < 3; ++i) controls().key(DOWN_BUTTON);  // the long name, in the middle row
    settle();
  }
  uint64_t now() { return phone().timers().now(); }
};

TEST_P(LongListTest, SixOrMoreMatchesShowAScrollBar) {
  controls().wait(216 + 5 * 27 - 1);  // the long name five steps along
  expect_family_screen("overlay_scrolled");
}

// A highlighted name wider than its row waits a second, moves a step every 27 ticks, waits a
// second at the end and a second at the start again before the next round.
TEST_P(LongListTest, TheHighlightedNameScrollsInStepsWithPausesAtBothEnds) {
  std::vector<uint64_t> changes;
  std::vector<uint16_t> before = controls().screen_pixels();
  uint64_t start = now() - 1;
  while (changes.size() < 600 && now() < start + 120 * 216) {
    controls().wait(1);
    std::vector<uint16_t> after = controls().screen_pixels();
    if (after != before) changes.push_back(now());
    before = std::move(after);
  }
  std::vector<uint64_t> gaps;
  for (size_t i = 0; i < changes.size(); ++i) gaps.push_back(changes[i] - (i ? changes[i - 1] : start));
  // The steps of one round: the count of 27s after the first pause.
  size_t steps = 0;
  while (1 + steps < gaps.size() && gaps[1 + steps] == 27) ++steps;
  ASSERT_GE(steps, 3u) << testing::PrintToString(gaps);
  std::vector<uint64_t> round{216};
  round.insert(round.end(), steps, 27);
  round.push_back(216);  // the end reached: a second there, then back to the start
  std::vector<uint64_t> expected = round;
  expected.insert(expected.end(), round.begin(), round.end());
  ASSERT_GE(gaps.size(), expected.size()) << testing::PrintToString(gaps);
  gaps.resize(expected.size());
  EXPECT_EQ(gaps, expected);
}

PHONE_FAMILIES(DiallerTest);
PHONE_FAMILIES(LongListTest);

}  // namespace
}  // namespace dialwelltest
