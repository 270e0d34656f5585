// The idle screen with the load graph, the charge state and the battery temperature together,
// from fixed samples, on both families.
#include <string>

#include "family_fixture.h"

namespace {

class IdleIndicators : public phonetest::FamilyTest {
 protected:
  void set(const std::string& name, const std::vector<std::string>& values) {
    ASSERT_EQ(controls().set(name, values), "");
  }
};

TEST_P(IdleIndicators, LoadChargeAndTemperature) {
  boot_family();
  make_folder("4:\\ZBin\\etc");
  for (const char* program : {"Voltico", "Thermia", "Loadbar"}) ASSERT_TRUE(start(program));
  // The defaults suit the smaller screen; on the larger the graph goes below the clock, wider.
  if (family() == sim::Family::newsgold) {
    set_setting(settings_path("Loadbar"), "XYXY Position", "20,180,219,239");
    ASSERT_TRUE(controls().reconfig(settings_path("Loadbar")));
  }
  set("charger", {"2"});
  set("temperature", {"3030"});  // 30.0 degrees
  // A minute of samples (one every 262 ticks): the load rising and falling, the clock stepping
  // between 52 and 104 MHz and once to another clock.
  for (int i = 0; i < 50; ++i) {
    int load = i < 25 ? i * 4 : (50 - i) * 4;
    const char* mhz = i % 10 < 6 ? "104" : i % 10 < 9 ? "52" : "78";
    set("cpu", {std::to_string(load), mhz});
    controls().wait(262);
  }
  expect_family_screen("load_charge_temperature");
}

PHONE_FAMILIES(IdleIndicators);

}  // namespace
