// What the phone does outside the screen: each effect recorded with its tick, most logged.
#include "effects/effects.h"
#include "phone_fixture.h"
#include "state/phone_state.h"
#include "svc.h"

namespace {

class PhoneEffects : public phonetest::PhoneTest {};

TEST_F(PhoneEffects, LightsKeepLevelsRecordCallsAndLogChanges) {
  sim::Phone& phone = boot();
  // At tick 0; the same call is repeated after 7 ticks.
  svc_SetIllumination(4, 1, 100, 0);
  controls().wait(7);
  svc_SetIllumination(4, 1, 100, 0);
  svc_SetIllumination(0, 1, 40, 5);
  const sim::Lights& lights = phone.state().lights;
  // Levels keep the last value set; light 1 was never set and reads 0.
  EXPECT_EQ(lights.level(4), 100);
  EXPECT_EQ(lights.level(0), 40);
  EXPECT_EQ(lights.level(1), 0);
  // Each call is recorded with its tick first, repeats included.
  EXPECT_EQ(phone.effects().of<sim::LightCall>(),
            (std::vector<sim::LightCall>{{0, 4, 1, 100, 0}, {7, 4, 1, 100, 0}, {7, 0, 1, 40, 5}}));
  // The log shows only changes: the repeat at tick 7 sets the same level and adds no line.
  EXPECT_EQ(phone.log().with("LIGHT"), (std::vector<std::string>{"LIGHT 4 100", "LIGHT 0 40"}));
}

TEST_F(PhoneEffects, ALightThePhoneDoesNotHaveFaults) {
  sim::Phone& phone = boot();
  for (int light : {-1, 5})
    EXPECT_FALSE(phone.guarded([&] { svc_SetIllumination(light, 1, 100, 0); })) << light;
  EXPECT_TRUE(phone.effects().of<sim::LightCall>().empty());
  expect_clean_ = false;
}

TEST_F(PhoneEffects, VibrationAndTheMiddleKeyActionAreRecordedInOrder) {
  sim::Phone& phone = boot();
  svc_SetVibration(80);
  // Both the middle key action and the second vibration happen at tick 216.
  controls().wait(216);
  svc_IdleMiddleKeyAction();
  svc_SetVibration(0);
  EXPECT_EQ(phone.effects().of<sim::VibraCall>(), (std::vector<sim::VibraCall>{{0, 80}, {216, 0}}));
  EXPECT_EQ(phone.effects().of<sim::IdleMiddleCall>(), std::vector<sim::IdleMiddleCall>{{216}});
  EXPECT_EQ(phone.log().lines(), (std::vector<std::string>{"VIBRA 80", "IDLEMIDDLE", "VIBRA 0"}));
}

}  // namespace
