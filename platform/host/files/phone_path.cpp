/*
 * Checks phone file names, splits a drive-digit path into a drive and a list of names, and joins
 * them back with text(). Parsing takes the text one backslash-separated part at a time, drops
 * empty and "." parts and lets ".." remove the last name, so no ".." reaches the result.
 */
#include "phone_path.h"

namespace sim {

bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::optional<PhonePath> parse_phone_path(std::string_view text) {
  if (text.size() < 2 || text[0] < '0' || text[0] > '9' || text[1] != ':') return std::nullopt;
  PhonePath path;
  path.drive = text[0] - '0';
  std::string_view rest = text.substr(2);
  while (!rest.empty()) {
    size_t cut = rest.find('\\');
    std::string_view name = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // "0:\..\a" gives drive 0 with the single name "a".
      if (!path.names.empty()) path.names.pop_back();
      continue;
    }
    if (!valid_name(name)) return std::nullopt;
    path.names.emplace_back(name);
  }
  return path;
}

std::string PhonePath::text() const {
  std::string out{char('0' + drive), ':', '\\'};
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += '\\';
    out += names[i];
  }
  return out;
}

}  // namespace sim
