// A phone with the talking clock's recordings from the built-in drives, a clock set for the
// test, and short ways to read what it said and how it vibrated.
#pragma once

#include <firmware/constants.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "block.h"
#include "family/family.h"
#include "screens/idle_screen.h"
#include "input/input.h"
#include "phone_fixture.h"
#include "screen/screen.h"
#include "sound/sound.h"
#include "state/vibration.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"

namespace chimeotest {

using Texts = std::vector<std::string>;

const std::string kClockFolder = "0:\\ZBin\\sndElfs\\Chimeo\\";
const std::string kSettings = "0:\\ZBin\\etc\\Chimeo.bcfg";
constexpr uint64_t kWholeAnnouncement = 216 * 12;  // every chain ends well within it

class ChimeoTest : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    make_folder("0:\\ZBin\\etc");
    std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/0/ZBin/sndElfs", host_path("0:\\ZBin\\sndElfs"),
                          std::filesystem::copy_options::recursive);
  }

  // Boots at `time` ("HH:MM:SS") and starts the clock.
  void start(const std::string& time, sim::PhoneOptions options = {}) {
    options.clock = "2009-06-15 " + time;
    boot(options);
    ASSERT_TRUE(PhoneTest::start("Chimeo"));
  }
  // Changes settings by name (or Level/Name) in the settings file, made first by a start.
  void settings(const std::vector<std::pair<std::string, std::string>>& values) {
    if (!std::filesystem::exists(host_path(kSettings))) {
      start("12:30:00");
      phone_.reset();
    }
    std::string bytes = read_file(kSettings), error;
    auto records = bcfg::parse(bytes, error);
    ASSERT_TRUE(records) << error;
    for (const auto& [name, value] : values) {
      const bcfg::Record* r = bcfg::find(*records, name, error);
      ASSERT_TRUE(r) << error;
      ASSERT_TRUE(bcfg::set(bytes, *r, value, error)) << name << ": " << error;
    }
    put_file(kSettings, bytes);
  }

  // `set NAME VALUE` as the runner says it.
  void set(const std::string& name, const std::string& value) { ASSERT_EQ(controls().set(name, {value}), ""); }
  void lock(bool locked) { set("lock", locked ? "on" : "off"); }
  // A long press of the clock's key ("5"), then time for the whole announcement.
  void hold_key() {
    controls().longpress('5');
    controls().wait(kWholeAnnouncement);
  }

  // The recordings played, by file name, in order.
  Texts said() {
    Texts out;
    for (const auto& line : phone().log().with("SOUND")) {
      if (line.rfind("SOUND play ", 0) != 0) continue;
      size_t name = line.rfind('\\') + 1;
      out.push_back(line.substr(name, line.rfind(' ') - name));
    }
    return out;
  }
  Texts vibra() { return phone().log().with("VIBRA"); }
  void forget() { phone().log().clear(); }
};

}  // namespace chimeotest
