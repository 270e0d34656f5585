// Division helpers (divisor first), byte order and the random seed.
#include <climits>

#include "phone_fixture.h"
#include "svc.h"

namespace {

using phonetest::PhoneTest;

class TextNumbers : public PhoneTest {
 protected:
  TextNumbers() { boot(); }
};

TEST_F(TextNumbers, DivisionsTakeTheDivisorFirst) {
  // The divisor comes first: sdiv(2, -7) is -7 / 2, truncated toward zero to -3.
  EXPECT_EQ(svc_sdiv(3, 10), 3);
  EXPECT_EQ(svc_sdiv(2, -7), -3);
  // INT_MIN / -1 would be 2147483648, one above INT_MAX, so the result wraps back to INT_MIN.
  EXPECT_EQ(svc_sdiv(-1, INT_MIN), INT_MIN);  // wraps as on the phone, no host trap
  EXPECT_EQ(svc_udiv(3, 10), 3u);
  // Unsigned division: 0xFFFFFFFF / 2 = 0x7FFFFFFF.
  EXPECT_EQ(svc_udiv(2, 0xFFFFFFFFu), 0x7FFFFFFFu);
  // -25 / 10 truncates toward zero to -2, not -3.
  EXPECT_EQ(svc_DivBy10(-25), -2);
  EXPECT_EQ(svc_DivBy10(INT_MAX), 214748364);
}

TEST_F(TextNumbers, DivisionByZeroFaults) {
  expect_clean_ = false;
  // A zero divisor faults in both forms, and each adds one fault; the first fault names sdiv.
  EXPECT_FALSE(phone().guarded([] { svc_sdiv(0, 1); }));
  EXPECT_FALSE(phone().guarded([] { svc_udiv(0, 1); }));
  ASSERT_EQ(phone().faults().size(), 2u);
  EXPECT_NE(phone().faults()[0].find("sdiv by zero"), std::string::npos);
}

TEST_F(TextNumbers, NetworkOrderIsBigEndian) {
  // The bytes are swapped: 0x1234 becomes 0x3412.
  EXPECT_EQ(svc_htons(0x1234), 0x3412);
  EXPECT_EQ(svc_htonl(0x12345678u), 0x78563412u);
}

TEST_F(TextNumbers, SrandIsRecorded) {
  svc_srand(77);
  // srand writes one "SRAND <seed>" line to the phone's log.
  EXPECT_EQ(phone().log().with("SRAND"), std::vector<std::string>{"SRAND 77"});
}

}  // namespace
