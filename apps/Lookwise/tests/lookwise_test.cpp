#include <gtest/gtest.h>
TEST(Lookwise, Placeholder) {}
