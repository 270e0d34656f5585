// The idle screen of the built-in drives with Orbix, Feastly and Notelet, chained with Trickle
// and Pastelle: what shows on Monday 15 June 2009 at noon and after midnight, the daemons drawing
// after the idle screen's own repaint, and the switch-off.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/idle_screen.h"
#include "screens/stand_in_app.h"
#include "orbix_fixture.h"
#include "controls/reconfig.h"

namespace {

using Rows = std::vector<std::string>;

class DaemonsTogether : public OrbixFixture {
 protected:
  // The built-in drives, with Trickle and Pastelle placed where the others leave room.
  void built_in_drives() {
    std::filesystem::copy(DRIVES_DIR, drives_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  void start_all(const std::string& clock = "2009-06-15 12:00:00") {
    sim::PhoneOptions options;
    options.clock = clock;
    boot(options);
    for (const char* name : {"Trickle", "Pastelle", "Orbix", "Feastly", "Notelet"})
      ASSERT_TRUE(PhoneTest::start(name)) << name;
    for (auto [file, name, value] : {std::tuple{"Trickle", "To show", "General"},
                                     {"Trickle", "Y General", "0"},
                                     {"Pastelle", "Upper-Left Position", "10,161"},
                                     {"Pastelle", "Lower-Right Position", "122,175"}}) {
      std::string error;
      ASSERT_TRUE(bcfg::set_in_file(host_path(std::string("4:\\ZBin\\etc\\") + file + ".bcfg"), name, value, error))
          << error;
      ASSERT_TRUE(controls().reconfig(std::string("4:\\ZBin\\etc\\") + file + ".bcfg"));
    }
    controls().wait(2 * 216);  // the "config updated" boxes go
  }
  bool shows(const std::string& text) {
    Rows rows = drawn();
    return std::find(rows.begin(), rows.end(), text) != rows.end();
  }
};

TEST_F(DaemonsTogether, TheBuiltInDrivesOnMondayNoon) {
  built_in_drives();
  start_all();
  post();
  for (const char* text : {"Lunch with team", "-Zaplatit nájem   *Vít", "12:30", "Porada týmu", "14:00",
                           "Zavolat Petrovi", "16/6", "Petr Novák", "Pay rent by 2 pm", "Call Anna at 6"})
    EXPECT_TRUE(shows(text)) << text;
  expect_screen("idle_all_three");
}

TEST_F(DaemonsTogether, AWaitPastMidnightBringsTheNextDay) {
  built_in_drives();
  start_all("2009-06-15 23:58:00");
  post();
  EXPECT_TRUE(shows("-Zaplatit nájem   *Vít"));
  controls().wait(216 * 60 * 11);  // 00:09 on Tuesday, after Orbix's reload at 00:08
  post();
  for (const char* text : {"Gym at 18:00", "-Dárek pro Petra   *Zbyněk", "23:59", "Petr Novák", "19:00", "Mamka"})
    EXPECT_TRUE(shows(text)) << text;
  EXPECT_FALSE(shows("Pay rent by 2 pm"));
  expect_screen("idle_all_three_tuesday");
}

TEST_F(DaemonsTogether, DaemonLinesSurviveTheIdleScreensRepaintOfTheSameMessage) {
  built_in_drives();
  boot();
  ASSERT_TRUE(PhoneTest::start("Orbix"));
  // The daemon lies beneath the idle screen (the queue bottom first): a message reaches the idle
  // screen before it.
  std::vector<CSM_RAM*> queue = phone().tasks().csms();
  auto at = [&](auto match) { return std::find_if(queue.begin(), queue.end(), match) - queue.begin(); };
  int idle = phone().tasks().idle_csm_id();
  EXPECT_LT(at([&](CSM_RAM* c) { return phone().tasks().csm_name(c) == "Orbix"; }),
            at([&](CSM_RAM* c) { return c->id == idle; }));
  // A repaint of the idle screen alone (another screen went away) takes the lines away ...
  post();
  EXPECT_TRUE(shows("Porada týmu"));
  sim::close_other_app(phone(), sim::open_other_app(phone()));
  EXPECT_FALSE(shows("Porada týmu"));
  // ... and the next message, which the idle screen repaints for first, brings them back.
  post();
  EXPECT_TRUE(shows("Porada týmu"));
  Rows rows = phone().screen().visible_texts();
  EXPECT_NE(std::find(rows.begin(), rows.end(), idle_clock()), rows.end());
}

TEST_F(DaemonsTogether, TheIdleClocksMinuteMessageReachesTheDaemons) {
  built_in_drives();
  boot();
  ASSERT_TRUE(PhoneTest::start("Orbix"));
  ASSERT_TRUE(PhoneTest::start("Feastly"));
  EXPECT_FALSE(shows("Porada týmu"));
  phone().wait(216 * 60);  // no message of ours: the clock's at 12:01
  EXPECT_TRUE(shows("Porada týmu"));
  EXPECT_TRUE(shows("-Zaplatit nájem   *Vít"));
}

TEST_F(DaemonsTogether, TheLockHidesWhatShowInSays) {
  built_in_drives();
  start_all();
  post();
  EXPECT_TRUE(shows("Porada týmu"));
  phone().state().modes.locked = true;
  post();
  EXPECT_FALSE(shows("Porada týmu"));  // Orbix: "Show In" Unlock
  EXPECT_TRUE(shows("-Zaplatit nájem   *Vít"));  // Feastly: "All"
}

TEST_F(DaemonsTogether, SwitchingOffLeavesNothingBehind) {
  built_in_drives();
  start_all();
  post();
  controls().switch_off();
  Rows ends = phone().log().with("END");
  std::sort(ends.begin(), ends.end());
  // Notelet never unloads: it stays until the phone's power is gone.
  EXPECT_EQ(ends, (Rows{"END Feastly", "END Orbix", "END Pastelle", "END Trickle"}));
}

}  // namespace
