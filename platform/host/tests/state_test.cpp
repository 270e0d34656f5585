// The phone's condition as the services report it.
#include "phone_fixture.h"
#include "state/phone_state.h"
#include "svc.h"

namespace {

class PhoneStateTest : public phonetest::PhoneTest {};

TEST_F(PhoneStateTest, TrafficCounterCatchesUpOnlyWhenRefreshed) {
  boot();
  sim::PhoneState& state = phone().state();
  int* counter = svc_GetGPRSTrafficPointer();
  state.gprs.moved = 5000;
  EXPECT_EQ(*counter, 0);
  svc_RefreshGPRSTraffic();
  EXPECT_EQ(*counter, 5000);
  EXPECT_EQ(svc_GetGPRSTrafficPointer(), counter);
}

}  // namespace
