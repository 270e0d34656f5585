// Tests that run on both phone families: derive the suite from FamilyTest, write TEST_P, and
// instantiate it with PHONE_FAMILIES(Suite). Each test then runs once on an SGOLD phone
// (132x176) and once on a NewSGOLD phone (240x320), named .../sgold and .../newsgold.
#pragma once

#include "phone_fixture.h"

namespace phonetest {

class FamilyTest : public PhoneTest, public ::testing::WithParamInterface<sim::Family> {
 protected:
  sim::Family family() const { return GetParam(); }
  // Boots a phone of the test's family, with the family's screen.
  sim::Phone& boot_family(sim::PhoneOptions options = {});
  // golden/<name>.png on SGOLD, golden/<name>-newsgold.png on NewSGOLD.
  void expect_family_screen(const std::string& name);
  // The program has ended: the phone logged "END <name>".
  bool ended(const std::string& program);
};

std::string family_name(const ::testing::TestParamInfo<sim::Family>& info);

}  // namespace phonetest

namespace sim {
// How a test's parameter reads in its report.
void PrintTo(Family family, std::ostream* out);
}  // namespace sim

#define PHONE_FAMILIES(suite)                                                                              \
  INSTANTIATE_TEST_SUITE_P(Families, suite, ::testing::Values(sim::Family::sgold, sim::Family::newsgold), \
                           phonetest::family_name)
