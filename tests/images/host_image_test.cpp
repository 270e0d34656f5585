// The host images bind to nothing of the host: every call leaves through the image's own
// service stubs. Only the C math functions may come from the host's math library. Each is linked
// at its own place in the program window, so that the host's loader maps it there as it stands.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "arm/image_window.h"
#include "binutils.h"
#include "loader/rebase.h"
#include "phone_images.h"

namespace {

const std::set<std::string> kMath = {"sin",   "cos",   "tan",  "asin",  "acos", "atan", "atan2", "sinh",
                                     "cosh",  "tanh",  "exp",  "log",   "log10", "pow", "sqrt",  "floor",
                                     "ceil",  "fabs",  "fmod", "modf",  "frexp", "ldexp", "round", "trunc",
                                     "exp10", "log2",  "exp2", "hypot", "cbrt"};

class HostImage : public ::testing::TestWithParam<std::string> {};

TEST_P(HostImage, NeedsNothingOfTheHostButMath) {
  std::string path = std::string(HOST_IMAGE_DIR) + "/" + GetParam() + ".so";
  std::istringstream undefined(images::run_tool("nm -D --undefined-only " + path));
  std::string line;
  while (std::getline(undefined, line)) {
    std::string symbol = line.substr(line.find_last_of(' ') + 1);
    symbol = symbol.substr(0, symbol.find('@'));
    EXPECT_TRUE(kMath.count(symbol)) << GetParam() << " needs " << symbol << " from the host";
  }
}

TEST(HostImages, EachIsLinkedAtItsOwnPlaceInTheProgramWindow) {
  std::vector<std::pair<std::string, sim::LinkedRange>> placed;
  for (const std::string& program : images::phone_programs()) {
    sim::LinkedRange range;
    std::string error;
    ASSERT_TRUE(sim::linked_range(images::read_bytes(std::string(HOST_IMAGE_DIR) + "/" + program + ".so"), range, error))
        << program << ": " << error;
    EXPECT_TRUE(sim::arm::in_window(range.begin, range.end - range.begin))
        << program << std::hex << " is linked at " << range.begin << "-" << range.end;
    for (const auto& [other, taken] : placed)
      EXPECT_TRUE(range.end <= taken.begin || taken.end <= range.begin) << program << " lies over " << other;
    placed.emplace_back(program, range);
  }
}

INSTANTIATE_TEST_SUITE_P(Images, HostImage, ::testing::ValuesIn(images::phone_programs()),
                         [](const auto& info) { return info.param; });

}  // namespace
