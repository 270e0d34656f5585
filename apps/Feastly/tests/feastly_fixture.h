// A phone with Feastly's files and settings, started at a chosen moment.
#pragma once

#include <firmware/constants.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../settings.h"
#include "block.h"
#include "phone_fixture.h"
#include "screen/screen.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"

inline const char kSettingsFile[] = "4:\\ZBin\\etc\\Feastly.bcfg";
inline const char kNamesFile[] = "0:\\ZBin\\etc\\jmena.cfg";
inline const char kRussianFile[] = "0:\\ZBin\\etc\\namedays.cfg";
inline const char kRemindersFile[] = "0:\\ZBin\\etc\\remind.cfg";
inline const int kMinute = 216 * 60;

class FeastlyFixture : public phonetest::PhoneTest {
 protected:
  using Settings = std::vector<std::pair<std::string, std::string>>;

  FeastlyFixture() {
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
  }
  // The settings file: the compiled block with these values changed, as bcfg sets them.
  void settings(const Settings& values) {
    put_file(kSettingsFile, std::string(reinterpret_cast<const char*>(&feastly_config), sizeof feastly_config));
    for (const auto& [name, value] : values) set(name, value);
  }
  void set(const std::string& name, const std::string& value) {
    std::string error;
    ASSERT_TRUE(bcfg::set_in_file(host_path(kSettingsFile), name, value, error)) << error;
  }
  void start(const std::string& clock) {
    sim::PhoneOptions options;
    options.clock = clock;
    boot(options);
    ASSERT_TRUE(PhoneTest::start("Feastly"));
  }
  // A message nobody takes: the daemon draws after it.
  void post(int msg = 0x7FFF) {
    phone().tasks().post(MMI_CEPID, msg, 0, nullptr, nullptr);
    phone().run_until_idle();
  }
  // What is drawn besides the idle screen's clock.
  std::vector<std::string> drawn() {
    std::vector<std::string> out;
    static const std::regex clock("[0-9]{1,2}:[0-9]{2}");
    for (const auto& text : phone().screen().visible_texts())
      if (!std::regex_match(text, clock)) out.push_back(text);
    return out;
  }
};
