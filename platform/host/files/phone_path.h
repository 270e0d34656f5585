// Phone paths: a drive digit, a colon and backslash-separated names, 8-bit in code page 1251
// ("0:\ZBin\a.txt", "4:\", "0:"). Parsing is where a path is made safe for the host: the result
// only ever names something inside its drive.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Longest name the phone's FAT holds, in bytes of code page 1251.
constexpr size_t kMaxNameBytes = 255;

struct PhonePath {
  int drive = 0;
  std::vector<std::string> names;  // code page 1251; no "", "." or ".." left

  bool is_root() const { return names.empty(); }
  // "0:\a\b" (code page 1251); a drive root is "0:\".
  std::string text() const;
};

// A name the phone's file system can hold: 1..255 bytes, no control characters and none of
// \ / : * ? " < > |.
bool valid_name(std::string_view name);

// Nothing when `text` is no phone path or holds an invalid name. Empty and "." names are
// skipped; ".." goes up one folder and stays at the root of the drive, as on FAT.
std::optional<PhonePath> parse_phone_path(std::string_view text);

}  // namespace sim
