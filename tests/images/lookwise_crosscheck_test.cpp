// Lookwise, run in the simulated phone on each of our own phone images, lists exactly what the
// scan rule finds in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "firmware/constants.h"
#include "phone_fixture.h"
#include "phone_images.h"
#include "screen/screen.h"

namespace images {
namespace {

std::string joined(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += "\n  " + row;
  return out;
}

// A line too long for the list is cut at its right edge, so a row shows the start of its line:
// at least the whole number and the colon.
std::vector<std::string> as_shown(const std::vector<std::string>& lines, const std::vector<std::string>& rows) {
  std::vector<std::string> cut;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t keep = i < rows.size() ? std::max(rows[i].size(), lines[i].find(':') + 1) : lines[i].size();
    cut.push_back(lines[i].substr(0, keep));
  }
  return cut;
}

class LookwiseOnImage : public phonetest::PhoneTest, public ::testing::WithParamInterface<std::string> {
 protected:
  std::vector<std::string> rows() { return phone().screen().visible_texts(); }

  // Chooses the item labelled `label` in a freshly shown list (highlight on the first item).
  void choose(const std::string& label) {
    std::vector<std::string> shown = rows();
    auto it = std::find(shown.begin(), shown.end(), label);
    ASSERT_NE(it, shown.end()) << label << " is not among" << joined(shown);
    for (auto i = it - shown.begin(); i > 0; --i) controls().key(DOWN_BUTTON);
    controls().key(ENTER_BUTTON);
  }

  // Every row of the list, page by page. The down key moves the highlight by one row, so once
  // it has moved as often as there are rows, every page has been on the screen.
  std::vector<std::string> all_rows() {
    std::vector<std::string> all;
    std::set<std::string> seen;
    auto collect = [&] {
      for (const std::string& row : rows())
        if (seen.insert(row).second) all.push_back(row);
    };
    collect();
    for (size_t moves = 0; moves < all.size(); ++moves) {
      controls().key(DOWN_BUTTON);
      collect();
    }
    return all;
  }
};

TEST_P(LookwiseOnImage, ListsWhatTheScanRuleFinds) {
  std::string image = read_bytes(image_path(GetParam()));
  ASSERT_FALSE(image.empty());
  std::vector<std::string> expected;
  for (uint16_t number : scan_services(image)) expected.push_back(service_line(number));

  boot();
  put_file("0:\\ZBin\\" + GetParam() + ".elf", image);
  ASSERT_TRUE(start("Lookwise"));
  ASSERT_NO_FATAL_FAILURE(choose("0:"));
  ASSERT_NO_FATAL_FAILURE(choose("ZBin"));
  ASSERT_NO_FATAL_FAILURE(choose(GetParam() + ".elf"));
  std::vector<std::string> rows = all_rows();
  EXPECT_EQ(rows, as_shown(expected, rows));
  // Closing lets the fixture check that Lookwise left nothing behind.
  controls().key(RED_BUTTON);
}

INSTANTIATE_TEST_SUITE_P(Images, LookwiseOnImage, ::testing::ValuesIn(phone_programs()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace images
