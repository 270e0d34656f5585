// Peakview as a user sees it: the figures the phone was set to, as the dialog's 39 items, taken
// once when it opens; the red key closes it and the program goes.
#include <firmware/constants.h>

#include <string>
#include <utility>
#include <vector>

#include "phone_fixture.h"
#include "svc.h"
#include "tasks/tasks.h"

namespace {

using Texts = std::vector<std::string>;
using Sets = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The items for the figures shown, as `items` prints them.
Texts items(const std::string& volts, const std::string& temp, const std::string& cap, const std::string& net,
            const std::string& ram, const std::string& clock, const std::string& load,
            const std::vector<std::pair<std::string, std::string>>& disks, const std::string& gprs) {
  // Must match SEPARATOR in main.cpp character for character.
  const std::string sep = "=====================";
  // The first eighteen items: 1 marks a caption, 4 a read-only value.
  std::vector<std::pair<int, std::string>> list = {
      {1, "SYSTEM INFO"}, {1, "Voltage:"}, {4, volts}, {1, "Accu temp:"}, {4, temp},  {1, "Accu Cap:"},
      {4, cap},           {1, "Network:"}, {4, net},   {1, "Free Ram Space:"}, {4, ram}, {1, sep},
      {1, "CPU INFO"},    {1, "Cpu Clock:"}, {4, clock}, {1, "Cpu Load:"}, {4, load}, {1, sep},
  };
  // Six items for each of drives 0 to 2, then three for GPRS: 18 + 18 + 3 = 39, the count
  // IsASnapshotAndClosesWithItsDialog checks.
  for (size_t d = 0; d < 3; ++d) {
    list.push_back({1, "DRIVER " + std::to_string(d) + " INFO"});
    list.push_back({1, "Free Space:"});
    list.push_back({4, disks[d].first});
    list.push_back({1, "Total Space:"});
    list.push_back({4, disks[d].second});
    list.push_back({1, sep});
  }
  list.push_back({1, "GPRS INFO"});
  list.push_back({1, "Trafic used:"});
  list.push_back({4, gprs});
  Texts out;
  // Each line reads position from 1, kind, then text: the third item becomes "3 4 4,12V".
  for (size_t i = 0; i < list.size(); ++i)
    out.push_back(std::to_string(i + 1) + " " + std::to_string(list[i].first) + " " + list[i].second);
  return out;
}

class PeakviewTest : public phonetest::PhoneTest {
 protected:
  // Boots a fresh phone, applies each setting in order (an empty reply means it was taken), then
  // starts Peakview.
  void start_with(const Sets& sets) {
    boot();
    for (const auto& [name, values] : sets) ASSERT_EQ(controls().set(name, values), "") << name;
    // Peakview reads the traffic counter only when it opens, so the counter is refreshed before
    // the start.
    svc_RefreshGPRSTraffic();  // as the firmware does from time to time
    ASSERT_TRUE(start("Peakview"));
  }
  // Peakview's task is found by the title its APP_DESC gives as name.
  bool running() {
    for (CSM_RAM* csm : phone().tasks().csms())
      if (phone().tasks().csm_name(csm) == "Peakview v0.1b") return true;
    return false;
  }
};

// Drive 0 at 64 MiB with the free bytes set; drives 1 and 2 are absent.
const Sets kCommon = {{"space", {"0", "0", "67108864"}}, {"space", {"4", "0", "0"}}, {"gprs", {"bytes", "0"}}};

TEST_F(PeakviewTest, ShowsThePhonesFiguresInTheirFormats) {
  struct Case {
    const char* what;
    Sets sets;
    Texts expected;
  };
  // Worked figures: 1536000 free bytes / 1024 = 1500 KB, "1,50 Mb"; 524288 / 1024 = 512, below
  // 1000, so "512 Kb"; 2048000 / 1024 = 2000, "2,00 Mb"; 5120 / 1024 = 5, "5 Kb"; channel 700 is
  // 255 or more, so "="; channel 254 keeps "-". In the third case 1024000 / 1024 = 1000 is the
  // first value shown in Mb, and the figures it leaves unset come from the booted phone.
  const Case cases[] = {
      {"figures of 3 to 5 digits",
       {{"battery", {"4123"}}, {"temperature", {"3000"}}, {"capacity", {"55"}}, {"cell", {"0", "60", "62"}},
        {"freeram", {"1536000"}}, {"cpu", {"37", "104"}}, {"space", {"0", "524288", "12641280"}},
        {"gprs", {"bytes", "2048000"}}},
       items("4,12V", "28,5°C", "55%", "-62dB", "1,50 Mb", "104", "37%", {{"512 Kb", "12,34 Mb"}, {"0 Kb", "0 Kb"}, {"0 Kb", "0 Kb"}},
             "2,00 Mb")},
      {"cold, DCS and a little memory",
       {{"battery", {"3905"}}, {"temperature", {"2700"}}, {"capacity", {"100"}}, {"cell", {"0", "700", "81"}},
        {"freeram", {"972800"}}, {"cpu", {"5", "52"}}, {"space", {"0", "20971520", "126418944"}},
        {"gprs", {"bytes", "5120"}}},
       items("3,90V", "-1,-5°C", "100%", "=81dB", "0,95 Mb", "52", "5%", {{"20,48 Mb", "123,45 Mb"}, {"0 Kb", "0 Kb"}, {"0 Kb", "0 Kb"}},
             "5 Kb")},
      {"a megabyte and a kilobyte",
       {{"freeram", {"1263616"}}, {"space", {"0", "1024000", "1263616"}}, {"cell", {"0", "254", "0"}}},
       items("4,00V", "26,5°C", "80%", "-0dB", "1,23 Mb", "104", "5%", {{"1,00 Mb", "1,23 Mb"}, {"0 Kb", "0 Kb"}, {"0 Kb", "0 Kb"}},
             "0 Kb")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // kCommon comes first, so a case that sets drive 0's space again replaces the common 64 MiB.
    Sets sets = kCommon;
    sets.insert(sets.end(), c.sets.begin(), c.sets.end());
    start_with(sets);
    EXPECT_EQ(controls().items(), c.expected);
    controls().key(RED_BUTTON);
    EXPECT_FALSE(running());
    EXPECT_EQ(phone().log().with("END Peakview").size(), 1u);
    // Ends this case's phone so that the next start_with boots its own.
    TearDown();
  }
}

TEST_F(PeakviewTest, IsASnapshotAndClosesWithItsDialog) {
  start_with(kCommon);
  Texts first = controls().items();
  ASSERT_EQ(first.size(), 39u);
  // The phone's figures change after the dialog has opened.
  for (auto set : Sets{{"battery", {"3000"}}, {"cpu", {"99", "208"}}, {"freeram", {"100"}}, {"cell", {"0", "800", "40"}}})
    ASSERT_EQ(controls().set(set.first, set.second), "");
  // Five periods of 216 ticks pass; the items must stay as first read, since the figures were
  // taken once.
  controls().wait(216 * 5);
  EXPECT_EQ(controls().items(), first);
  expect_screen("peakview-top");
  // Thirty presses of the down key scroll to the end of the 39 items.
  for (int i = 0; i < 30; ++i) controls().key(DOWN_BUTTON);
  expect_screen("peakview-end");
  EXPECT_TRUE(running());
  controls().key(RED_BUTTON);
  EXPECT_FALSE(running());
  EXPECT_TRUE(controls().items().empty()) << "the idle screen is no dialog";
}

}  // namespace
