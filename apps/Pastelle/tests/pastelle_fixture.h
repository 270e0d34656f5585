// A phone with the settings folders, paste files and settings edited as bcfg edits them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "block.h"
#include "family_fixture.h"
#include "screen/screen.h"

const char kPastelleFile[] = "4:\\ZBin\\etc\\Pastelle.bcfg";
const char kTrickleFile[] = "4:\\ZBin\\etc\\Trickle.bcfg";
const int kFirstPeriod = 216;  // Pastelle's first refresh
const int kPeriod = 432;       // its refresh with the default 20 tenths of a second

using Settings = std::vector<std::pair<std::string, std::string>>;

class PastelleFixture : public phonetest::FamilyTest {
 protected:
  PastelleFixture() {
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
  }
  void start(const std::string& program) {
    if (!phone_) boot();
    ASSERT_TRUE(PhoneTest::start(program));
  }
  // paste.tmo in `folder`: a wide string's body, whose length word may say anything.
  void paste_raw(const std::string& folder, uint16_t length, const std::u16string& text) {
    std::string bytes(reinterpret_cast<const char*>(&length), 2);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    put_file(folder + "\\paste.tmo", bytes);
  }
  void paste(const std::string& folder, const std::string& ascii) {
    paste_raw(folder, uint16_t(ascii.size()), std::u16string(ascii.begin(), ascii.end()));
  }
  void set(const std::string& file, const std::string& name, const std::string& value) {
    std::string error;
    ASSERT_TRUE(bcfg::set_in_file(host_path(file), name, value, error)) << error;
  }
  void write_settings(const std::string& file, const std::string& block, const Settings& values) {
    put_file(file, block);
    for (const auto& [name, value] : values) set(file, name, value);
  }
  std::vector<std::string> texts() { return phone().screen().visible_texts(); }
};
