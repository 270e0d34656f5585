/*
 * Builds the test parameter list from the comma-separated build lists PHONE_PROGRAMS and
 * TEST_PROGRAMS, maps each program to its image file, reads files whole, and restates the service
 * scan and its line format for comparison.
 */
#include "phone_images.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace images {

namespace {
// An empty list gives no names; "a,,b" gives an empty middle name, while a trailing comma adds
// none.
std::vector<std::string> names_in(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}
}  // namespace

std::vector<std::string> phone_programs() {
  std::vector<std::string> names = names_in(PHONE_PROGRAMS);
  for (const std::string& name : names_in(TEST_PROGRAMS)) names.push_back(name);
  return names;
}

std::string image_path(const std::string& program) {
  std::vector<std::string> test_programs = names_in(TEST_PROGRAMS);
  bool test = std::find(test_programs.begin(), test_programs.end(), program) != test_programs.end();
  // Only names in TEST_PROGRAMS go to the tests subfolder; any other name, even an unknown one,
  // gets the suite folder.
  return std::string(PHONE_IMAGE_DIR) + (test ? "/tests/" : "/") + program + ".elf";
}

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, not an error.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint16_t> scan_services(const std::string& bytes) {
  auto byte = [&](size_t i) { return uint8_t(bytes[i]); };
  std::vector<uint16_t> found;
  // Starting at 3 makes p-3 the first byte; bytes 12 34 00 EF give number 0x3412.
  for (size_t p = 3; p < bytes.size(); ++p) {
    if (byte(p) != 0xEF || byte(p - 1) != 0 || byte(p - 3) == 0) continue;
    uint16_t number = uint16_t(byte(p - 3) | byte(p - 2) << 8);
    // After 128 distinct numbers the rest are dropped, so the kept ones are the first found in
    // file order, sorted only afterwards.
    if (found.size() < 128 && std::find(found.begin(), found.end(), number) == found.end()) found.push_back(number);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string service_line(uint16_t number) {
// Only services.def entries marked R enter the map; X entries expand to nothing and print as
// "unknown".
#define NAMED_R(num, name) {num, #name},
#define NAMED_X(num, name)
#define SVC(num, ref, ret, name, params) NAMED_##ref(num, name)
  static const std::map<uint16_t, std::string> names = {
#include "platform/services/services.def"
  };
#undef SVC
  auto it = names.find(number);
  char line[128];
  std::snprintf(line, sizeof line, "%X:%s", number, it == names.end() ? "unknown" : it->second.c_str());
  return line;
}

}  // namespace images
