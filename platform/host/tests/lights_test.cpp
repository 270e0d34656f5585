// The lights: levels kept per light, every call recorded with its tick, changes logged.
#include "effects/effects.h"
#include "phone_fixture.h"
#include "state/phone_state.h"
#include "svc.h"

namespace {

class PhoneLights : public phonetest::PhoneTest {};

TEST_F(PhoneLights, KeepsLevelsRecordsCallsAndLogsChanges) {
  sim::Phone& phone = boot();
  // The first call lands at tick 0; the same call repeated after waiting 7 ticks changes no level,
  // and the call for light 0 also lands at tick 7.
  svc_SetIllumination(4, 1, 100, 0);
  controls().wait(7);
  svc_SetIllumination(4, 1, 100, 0);
  svc_SetIllumination(0, 1, 40, 5);
  const sim::Lights& lights = phone.state().lights;
  EXPECT_EQ(lights.level(4), 100);
  EXPECT_EQ(lights.level(0), 40);
  // Light 1 was never set, so it keeps level 0.
  EXPECT_EQ(lights.level(1), 0);
  // Every call is recorded, including the repeat at tick 7: its tick, the light, then the call's
  // other three arguments.
  EXPECT_EQ(phone.effects().of<sim::LightCall>(), (std::vector<sim::LightCall>{{0, 4, 1, 100, 0}, {7, 4, 1, 100, 0}, {7, 0, 1, 40, 5}}));
  // The repeat at tick 7 changed nothing, so only two LIGHT lines are logged.
  EXPECT_EQ(phone.log().with("LIGHT"), (std::vector<std::string>{"LIGHT 4 100", "LIGHT 0 40"}));
}

TEST_F(PhoneLights, ALightThePhoneDoesNotHaveFaults) {
  sim::Phone& phone = boot();
  // Lights 0 and 4 work; -1 and 5 each fault and record no call.
  for (int light : {-1, 5})
    EXPECT_FALSE(phone.guarded([&] { svc_SetIllumination(light, 1, 100, 0); })) << light;
  EXPECT_TRUE(phone.effects().of<sim::LightCall>().empty());
  // The two faults are expected here.
  expect_clean_ = false;
}

}  // namespace
