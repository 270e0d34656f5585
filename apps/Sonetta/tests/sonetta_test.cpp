// Sonetta: the player, its menus, the playlist and the parameters file.
#include <filesystem>

#include "phone_fixture.h"
#include "screen/screen.h"

namespace {

// A bare fixture: unlike SonettaTest it prepares no folders, so the test copies the built-in drive
// trees itself before booting.
class Sonetta : public phonetest::PhoneTest {};

TEST_F(Sonetta, Starts) {
  // All of ZBin and drive 4's Music go in before boot, so the player and its tunes are there when
  // it starts.
  std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/0/ZBin", host_path("0:\\ZBin"), std::filesystem::copy_options::recursive);
  std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/4/Music", host_path("4:\\Music"), std::filesystem::copy_options::recursive);
  sim::Phone& phone = boot();
  ASSERT_TRUE(phone.start("Sonetta", nullptr));
  // A picture of the screen is written after each key step, and every log line is printed at the
  // end.
  phone.screen().write_png("/tmp/sonetta0.png");
  phone.key(1);
  phone.wait(300);
  phone.screen().write_png("/tmp/sonetta1.png");
  phone.key(4);
  phone.screen().write_png("/tmp/sonetta2.png");
  phone.key(26);
  phone.screen().write_png("/tmp/sonetta3.png");
  for (auto& l : phone.log().lines()) printf("%s\n", l.c_str());
  phone.key(12);
  phone.key(12);
}

}  // namespace
