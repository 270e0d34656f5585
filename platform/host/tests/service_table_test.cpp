// The one service table: what the phone provides, and the fault of a service it does not.
#include "phone.h"
#include "phone_fixture.h"

namespace {

class ServiceTable : public phonetest::PhoneTest {};

TEST_F(ServiceTable, AServiceThePhoneLacksFaultsNamingItsNumberAndThePhoneGoesOn) {
  sim::Phone& phone = boot();
  ASSERT_TRUE(sim::Phone::provides(0x14));     // malloc
  ASSERT_FALSE(sim::Phone::provides(0x173));   // socket: no program of the suite calls it
  EXPECT_FALSE(sim::Phone::provides(0x1234));  // no service at all
  auto socket = reinterpret_cast<int (*)(int, int, int)>(sim::Phone::service_table()[0x173]);
  EXPECT_FALSE(phone.guarded([&] { socket(2, 1, 0); }));
  EXPECT_EQ(phone.faults(), std::vector<std::string>{"FAULT service 0x173 is not provided by the simulated phone"});
  ASSERT_TRUE(start("Probe"));  // the phone goes on: a program starts and ends
  controls().key(12);
  EXPECT_EQ(phone.log().with("END"), std::vector<std::string>{"END Probe"});
  expect_clean_ = false;
}

}  // namespace
