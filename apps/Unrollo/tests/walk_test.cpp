#include "phone_fixture.h"

namespace {
class WalkTest : public phonetest::PhoneTest {};
TEST_F(WalkTest, Placeholder) {
  boot();
  put_file("0:\\Misc\\pack.rar", "nothing");
  ASSERT_TRUE(phone().start("Unrollo", "0:\\Misc\\pack.rar"));
}
}  // namespace
