// Sonetta's screens with the default skin, against golden pictures, on both phone families (the
// skin is made for 132x176: on the larger screen the player keeps to that corner).
#include "family_fixture.h"
#include "sonetta_fixture.h"

namespace {

using namespace sonettatest;

class SonettaScreens : public SonettaTest, public ::testing::WithParamInterface<sim::Family> {
 protected:
  void SetUp() override {
    SonettaTest::SetUp();
    std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/4/Music", host_path("4:\\Music"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::string(BUILTIN_DRIVES) + "/0/ZBin/Sonetta/Sonetta.dat", host_path(kParams));
  }
  void expect_family_screen(const std::string& name) {
    expect_screen(GetParam() == sim::Family::sgold ? name : name + "-newsgold");
  }
};

TEST_P(SonettaScreens, PlayerMenuBrowserAndIdle) {
  start(GetParam());
  keys("RDDDCL");  // repeat on, back to the player
  keys(">");       // the second tune
  seconds(2);
  expect_family_screen("sonetta_playing");
  keys("C");
  expect_family_screen("sonetta_paused");
  keys("R");
  expect_family_screen("sonetta_main_menu");
  keys("DC");  // the browser
  keys("DDDC");  // 4:
  keys("DC");    // Music
  keys("DD");
  expect_family_screen("sonetta_browser");
  keys("XL");
  idle_to_front();
  expect_family_screen("sonetta_idle");
}

PHONE_FAMILIES(SonettaScreens);

}  // namespace
