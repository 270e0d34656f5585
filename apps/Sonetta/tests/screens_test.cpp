// Sonetta's screens with the default skin, against golden pictures.
#include "sonetta_fixture.h"

namespace {

using namespace sonettatest;

class SonettaScreens : public SonettaTest {
 protected:
  void SetUp() override {
    SonettaTest::SetUp();
    std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/4/Music", host_path("4:\\Music"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::string(BUILTIN_DRIVES) + "/0/ZBin/Sonetta/Sonetta.dat", host_path(kParams));
  }
};

TEST_F(SonettaScreens, PlayerMenuBrowserAndIdle) {
  start();
  keys("RDDDCL");  // repeat on, back to the player
  keys(">");       // the second tune
  seconds(2);
  expect_screen("sonetta_playing");
  keys("C");
  expect_screen("sonetta_paused");
  keys("R");
  expect_screen("sonetta_main_menu");
  keys("DC");  // the browser
  keys("DDDC");  // 4:
  keys("DC");    // Music
  keys("DD");
  expect_screen("sonetta_browser");
  keys("XL");
  idle_to_front();
  expect_screen("sonetta_idle");
}

}  // namespace
