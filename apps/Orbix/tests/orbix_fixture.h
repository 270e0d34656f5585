// A phone with an organizer written from a records text (tools/phonerecords), Orbix's settings
// as bcfg sets them, and a look at the lines Orbix draws.
#pragma once

#include <firmware/constants.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "../settings.h"
#include "block.h"
#include "phone_fixture.h"
#include "phonerecords.h"
#include "screen/screen.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"

inline const char kOrbixFile[] = "4:\\ZBin\\etc\\Orbix.bcfg";
inline const char kOrganizer[] = "0:\\System\\apo\\app";

class OrbixFixture : public phonetest::PhoneTest {
 public:
  using Settings = std::vector<std::pair<std::string, std::string>>;

 protected:
  OrbixFixture() {
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
  }
  void organizer(const std::string& text) {
    std::string error;
    auto records = phonerecords::parse(text, error);
    ASSERT_TRUE(records) << error;
    ASSERT_TRUE(phonerecords::write_store(*records, host_path(kOrganizer), error)) << error;
  }
  // The settings file: the compiled block, shown, with these values changed.
  void settings(const Settings& values) {
    put_file(kOrbixFile, std::string(reinterpret_cast<const char*>(&orbix_config), sizeof orbix_config));
    set("Show Orbix", "1");
    for (const auto& [name, value] : values) set(name, value);
  }
  void set(const std::string& name, const std::string& value) {
    std::string error;
    ASSERT_TRUE(bcfg::set_in_file(host_path(kOrbixFile), name, value, error)) << error;
  }
  void start(const std::string& clock, sim::PhoneOptions options = {}) {
    options.clock = clock;
    boot(options);
    ASSERT_TRUE(PhoneTest::start("Orbix"));
  }
  void post(int msg = 0x7FFF) {
    phone().tasks().post(MMI_CEPID, msg, 0, nullptr, nullptr);
    phone().run_until_idle();
  }
  // What is drawn besides the idle screen's clock, top to bottom.
  std::vector<std::string> drawn() {
    std::vector<std::string> out;
    for (const auto& text : phone().screen().visible_texts())
      if (text != idle_clock()) out.push_back(text);
    return out;
  }
  std::string idle_clock() {
    std::time_t t = phone().timers().wall_seconds();
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", tm.tm_hour, tm.tm_min);
    return text;
  }
  // Whether any pixel between the rows y1 and y2 (inclusive) has this colour.
  bool band_has(int y1, int y2, uint8_t r, uint8_t g, uint8_t b) {
    uint16_t want = sim::rgb565(r, g, b);
    for (int y = y1; y <= y2; ++y)
      for (int x = 0; x < phone().screen().width(); ++x)
        if (phone().screen().pixel(x, y) == want) return true;
    return false;
  }
  int font_height() { return phone().screen().font_height(7); }
};
