/*
 * Implements FamilyTest: booting with the parameter's family and its screen size, choosing the
 * family's golden name, finding a program's END line in the log, and naming and printing the
 * Family parameter.
 */
#include "family_fixture.h"

#include <algorithm>

namespace phonetest {

sim::Phone& FamilyTest::boot_family(sim::PhoneOptions options) {
  // Family and screen size overwrite whatever the caller set; other options pass through.
  options.family = family();
  sim::ScreenSize screen = sim::family_screen(family());
  options.width = screen.width;
  options.height = screen.height;
  return boot(options);
}

void FamilyTest::expect_family_screen(const std::string& name) {
  expect_screen(family() == sim::Family::sgold ? name : name + "-newsgold");
}

bool FamilyTest::ended(const std::string& program) {
  std::vector<std::string> ends = phone().log().with("END");
  // Matches the whole line "END <program>" exactly.
  return std::find(ends.begin(), ends.end(), "END " + program) != ends.end();
}

std::string family_name(const ::testing::TestParamInfo<sim::Family>& info) {
  // Any family other than sgold reads as newsgold.
  return info.param == sim::Family::sgold ? "sgold" : "newsgold";
}

}  // namespace phonetest

void sim::PrintTo(Family family, std::ostream* out) { *out << (family == Family::sgold ? "sgold" : "newsgold"); }
