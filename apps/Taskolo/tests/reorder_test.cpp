// Bringing a CSM forward: the queue after the reorder, and the reorders that must do nothing.
#include <firmware/constants.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "taskolo_fixture.h"
#include "tasks/tasks.h"

namespace taskolo {
namespace {

class Reorder : public TaskoloTest {
 protected:
  // The queue as letters: R root, S and T the service CSMs, I the idle screen, then what the test
  // opened under its own letters.
  std::string letters() const {
    std::string out;
    for (int id : queue()) {
      auto it = letter_.find(id);
      out += it == letter_.end() ? '?' : it->second;
    }
    return out;
  }
  void name_phone_csms() {
    Ids ids = queue();
    letter_[ids[0]] = 'R';
    letter_[ids[1]] = 'S';
    letter_[ids[2]] = 'T';
    letter_[idle_id()] = 'I';
  }
  std::map<int, char> letter_;
};

TEST_F(Reorder, TheEntryBelowTheTopIsHighlightedAndChoosingItSendsTheTopBehindTheIdleScreen) {
  start_taskolo();
  name_phone_csms();
  int b = open_screen("messages");
  int a = open_screen("player");
  letter_[a] = 'A';
  letter_[b] = 'B';
  put_names(descriptor_of(a) + " Player A\r\n" + descriptor_of(b) + " Messages B\r\n");
  controls().key(KEY_99);
  ASSERT_TRUE(list_open());
  EXPECT_EQ(list_items(), (Texts{"Player A", "Messages B", "IDLE Screen"}));
  controls().key(ENTER_BUTTON);
  EXPECT_FALSE(list_open());
  EXPECT_EQ(letters(), "RSTAIB");
  EXPECT_EQ(phone().tasks().csm_of_gui(phone().tasks().top_gui_id())->id, b) << "B's screen has the focus";
  controls().key('5');
  EXPECT_EQ(phone().log().with("KEY messages").back(), "KEY messages 404 53");
  controls().key(KEY_99);
  EXPECT_EQ(list_items(), (Texts{"Messages B", "IDLE Screen", "Player A"})) << "A between the idle screen and the daemons";
}

TEST_F(Reorder, TheLeftSoftKeySendsEveryProgramAboveTheIdleScreenBehindIt) {
  start_taskolo();
  name_phone_csms();
  letter_[open_screen("calls0")] = 'A';
  letter_[open_screen("messages")] = 'B';
  controls().key(KEY_99);
  controls().key(LEFT_SOFT);
  EXPECT_EQ(letters(), "RSTABI");
  auto* idle = reinterpret_cast<MAIN_CSM*>(phone().tasks().find_csm(idle_id()));
  EXPECT_EQ(phone().tasks().top_gui_id(), idle->gui_id);
}

// The task list as a person sees it: two programs (the top one's own name), the idle screen, a
// screen behind it and a daemon (its own name, last); and the bookmarks menu.
TEST_F(Reorder, ScreensOfTheListAndTheBookmarksMenu) {
  start_taskolo({{"Bookmark 1 name", "Tallyra"}, {"Bookmark 1 file", "0:\\ZBin\\Tallyra.elf"}});
  start_program("Loadbar");
  int behind = open_screen("player");
  command(1);  // the player behind the idle screen
  ASSERT_NE(top_id(), behind);
  int below = open_screen("messages");
  start_program("Probe");
  put_names(descriptor_of(behind) + " Media player\r\n" + descriptor_of(below) + " Messages\r\n");
  controls().key(KEY_99);
  expect_screen("task-list");
  controls().key('0');
  expect_screen("bookmarks");
  controls().key(RIGHT_SOFT);
  controls().key(RIGHT_SOFT);
  controls().key(RED_BUTTON);
}

// Command 2 brings a CSM forward by id: the queue after each request of the table, which
// tests/reorder_model.py checks against a model of the reorder too.
TEST_F(Reorder, RequestsByIdReorderOnlyWhatLiesBetweenTheAnchorAndTheTop) {
  const char* const screens[] = {"calls0", "calls1", "calls2", "messages", "player", "browser"};
  std::ifstream table("reorder_cases.txt");
  ASSERT_TRUE(table) << "reorder_cases.txt beside the test";
  int cases = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string before, after;
    char target = 0;
    ASSERT_TRUE(words >> before >> target >> after) << line;
    SCOPED_TRACE(line);
    ++cases;
    boot();
    letter_.clear();
    start_taskolo();
    name_phone_csms();
    // The programs behind the idle screen first, sent there by command 1; then those in front.
    size_t idle = before.find('I');
    for (size_t i = 3; i < before.size(); ++i) {
      if (i == idle) {
        command(1);
        continue;
      }
      letter_[open_screen(screens[before[i] - 'A'])] = before[i];
    }
    ASSERT_EQ(letters(), before);
    int id = 0x7FFF0000;
    for (const auto& [csm, letter] : letter_)
      if (letter == target) id = csm;
    command(2, id);
    EXPECT_EQ(letters(), after);
  }
  EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace taskolo
