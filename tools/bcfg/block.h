// A configuration block as the settings editor sees it: records walked from the file's bytes,
// values shown as text and set from text with the checks of each record's type and range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bcfg {

struct Record {
  size_t offset = 0;  // of the header in the block
  uint32_t type = 0;
  std::string name;  // UTF-8
  uint32_t min = 0;
  uint32_t max = 0;
  int depth = 0;     // levels open around the record
  // 1 for the first record of its name at its level, 2 for the next of that name, and so on.
  int occurrence = 1;
  // The name as it is reached and listed: a name that repeats at one level gets "#n" from its
  // second record on ("Charging Icon#2").
  std::string label;
  std::string path;  // labels of the open levels and the record's, joined by '/'
  bool opens_level() const;
  bool closes_level() const;
};

// The records of a block, or nothing with the reason when the bytes are not a block.
std::optional<std::vector<Record>> parse(std::string_view bytes, std::string& error);

// The value as `set` takes it (texts unquoted, choices by label).
std::string value_text(std::string_view bytes, const Record& r);
// Why the record's value is out of its range, or empty.
std::string check(std::string_view bytes, const Record& r);
// Every record on a line, nested levels indented: name, type and range, value, choices.
std::string list(std::string_view bytes, const std::vector<Record>& records);

// A record by its label, its name or its path ("Level/Name", "Name#2"); nothing with the reason
// when no record or several records answer to it.
const Record* find(const std::vector<Record>& records, const std::string& name, std::string& error);
// Writes a value given as text into the block; false with the reason when it is not a value of
// the record's type and range.
bool set(std::string& bytes, const Record& r, const std::string& value, std::string& error);

// The whole file; false with the reason.
bool read_file(const std::string& path, std::string& bytes, std::string& error);
// What "bcfg set" does: reads the file, sets one value and writes the file in place, only when
// every record of the new block is valid. False with the reason; the file is then unchanged.
bool set_in_file(const std::string& path, const std::string& name, const std::string& value, std::string& error);

}  // namespace bcfg
