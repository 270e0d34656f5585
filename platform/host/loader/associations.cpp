/*
 * Parses the association file into a map from lower-cased extension to RUN= program, and answers
 * lookups by extension.
 */
#include "loader/associations.h"

#include "text/codepage.h"

namespace sim {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(cp1251_lower(uint8_t(c)));
  return out;
}

bool starts_with(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

}  // namespace

// The old list is dropped first. Lines split at a carriage return or a line feed, so a
// two-character line ending leaves an empty line, which is skipped. A RUN= before any section is
// ignored, and a repeated section's later RUN= replaces the earlier one.
bool Associations::read(std::string_view text) {
  run_.clear();
  std::string section;
  bool have_section = false;
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) return false;
      section = lower(line.substr(1, close - 1));
      have_section = true;
    } else if (starts_with(line, "RUN=")) {
      if (have_section) run_[section] = std::string(line.substr(4));
    } else if (!starts_with(line, "SMALL=") && !starts_with(line, "BIG=") && !starts_with(line, "ALTRUN=")) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> Associations::program_for(std::string_view extension) const {
  auto it = run_.find(lower(extension));
  // An empty RUN= counts as no program.
  if (it == run_.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace sim
