#include <firmware/constants.h>

#include "family_fixture.h"

namespace {

class BrushlyTest : public phonetest::FamilyTest {};

TEST_F(BrushlyTest, Starts) {
  boot();
  ASSERT_TRUE(start("Brushly"));
  for (auto& t : texts()) printf("%s\n", t.c_str());
  controls().key(LEFT_SOFT);
  for (auto& t : texts()) printf("%s\n", t.c_str());
  controls().shot("/tmp/b1.png", 2);
}

}  // namespace
