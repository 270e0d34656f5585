/*
 * Turns a UTF-8 text of records into a store folder of files. parse reads the text line by line,
 * skips blank lines and lines starting with '#', and splits each remaining line on '|' into parts.
 * A part is either an "@N" index or a field written as "name=value"; the field's tag comes from an
 * alias or a "tagN" name, and the tag's kind decides how the value becomes payload bytes.
 * write_store takes parse's records, clears the folder's earlier store files, writes one file per
 * record, and then writes the "main" index of which record slots are filled.
 */
#include "phonerecords.h"

#include <firmware/entries.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "text/codepage.h"

namespace fs = std::filesystem;

namespace phonerecords {

namespace {

namespace rec = sim::records;

struct ClassName {
  const char* name;
  int code;
};
// Class words map to single-byte codes; they are used only for the field named "class" when its
// tag's kind is none of number, text or datetime.
constexpr ClassName kClasses[] = {{"voice", 2}, {"meet", 4}, {"holi", 8}, {"birth", 16}, {"call", 32}};

// The end also drops '\r', so lines from a text with CRLF endings lose their carriage return.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The whole string must be a decimal number within [min, max]: "08" gives 8, while "8x", "" and
// "+5" give nothing, because from_chars takes no '+'. A leading '-' parses and is then checked
// against min.
std::optional<int> whole_number(std::string_view s, int min, int max) {
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value < min || value > max) return std::nullopt;
  return value;
}

// Gregorian leap years: 2000 is one, 1900 is not.
bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int month_days(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : days[month - 1];
}

// The layout must be exact, for example "2024-02-29 10:30". "2024-02-30 10:00" has the right shape
// but fails the day check, since that February has 29 days. The year must lie within 255 of
// AB_YEAR_BASE.
std::optional<std::string> datetime(std::string_view value, std::string& error) {
  // YYYY-MM-DD HH:MM
  auto part = [&](size_t at, size_t n, int min, int max) {
    return value.size() > at ? whole_number(value.substr(at, n), min, max) : std::nullopt;
  };
  if (value.size() != 16 || value[4] != '-' || value[7] != '-' || value[10] != ' ' || value[13] != ':') {
    error = "date \"" + std::string(value) + "\" is not YYYY-MM-DD HH:MM";
    return std::nullopt;
  }
  auto year = part(0, 4, 0, 9999), month = part(5, 2, 1, 12), day = part(8, 2, 1, 31);
  auto hour = part(11, 2, 0, 23), minute = part(14, 2, 0, 59);
  if (!year || !month || !day || !hour || !minute || *day > month_days(*year, *month)) {
    error = "no such date or time \"" + std::string(value) + "\"";
    return std::nullopt;
  }
  if (*year < AB_YEAR_BASE || *year > AB_YEAR_BASE + 255) {
    error = "year " + std::to_string(*year) + " outside 1792-2047";
    return std::nullopt;
  }
  return rec::datetime_payload(*year, *month, *day, *hour, *minute);
}

// "1, 2,255" gives three bytes. An empty value gives an empty payload. A trailing comma ends the
// list, so "1," is one byte, while ",1" fails on its empty first entry.
std::optional<std::string> byte_list(std::string_view value, std::string& error) {
  std::string out;
  while (!value.empty()) {
    size_t comma = value.find(',');
    auto byte = whole_number(trim(value.substr(0, comma)), 0, 255);
    if (!byte) {
      error = "bad byte list \"" + std::string(value) + "\"";
      return std::nullopt;
    }
    out += char(*byte);
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
  return out;
}

std::optional<std::string> payload(int tag, std::string_view name, std::optional<std::string_view> value,
                                   std::string& error) {
  int kind = rec::kind_of(tag);
  // No '=' means no value, which is allowed only for "type"; its payload is then empty.
  if (!value) {
    if (name == "type") return std::string();
    error = "field " + std::string(name) + " needs a value";
    return std::nullopt;
  }
  switch (kind) {
    case AB_KIND_NUMBER:
      return rec::number_payload(*value, error);
    case AB_KIND_TEXT: {
      std::u16string text = sim::utf16_from_utf8(*value);
      if (text.find(u'\uFFFD') != std::u16string::npos) {
        error = "text is not UTF-8 (or holds characters beyond 16 bits)";
        return std::nullopt;
      }
      return rec::text_payload(text);
    }
    case AB_KIND_DATETIME:
      return datetime(*value, error);
    default:
      // A class word that is not in the table falls through to the byte list, so "class=4" gives
      // the raw byte 4.
      if (name == "class")
        for (const ClassName& c : kClasses)
          if (*value == c.name) return std::string(1, char(c.code));
      return byte_list(*value, error);
  }
}

// One '|'-separated part of a line: an item, or the index.
bool add_part(std::string_view part, Record& record, std::optional<int>& index, std::string& error) {
  // An empty part comes from "||", a leading or trailing '|', or a line holding only spaces
  // between bars.
  if (part.empty()) {
    error = "empty item";
    return false;
  }
  // "@12" sets the record's index; "@-1" and a second index on the same line are refused.
  if (part[0] == '@') {
    auto n = whole_number(part.substr(1), 0, INT32_MAX);
    if (!n) {
      error = "bad index \"" + std::string(part) + "\"";
      return false;
    }
    if (index) {
      error = "two indexes";
      return false;
    }
    index = *n;
    return true;
  }
  rec::Item item;
  // A leading '!' marks the item as ignored; the rest is trimmed again, so "! name=v" also works.
  if (part[0] == '!') {
    item.ignored = true;
    part = trim(part.substr(1));
  }
  size_t eq = part.find('=');
  std::string_view name = trim(part.substr(0, eq));
  std::optional<std::string_view> value;
  if (eq != std::string_view::npos) value = trim(part.substr(eq + 1));
  // Aliases are tried first; otherwise "tag17" names tag 17, and "tag256" or "tagx" is an unknown
  // field.
  std::optional<int> tag = rec::tag_of_alias(name);
  if (!tag && name.substr(0, 3) == "tag") tag = whole_number(name.substr(3), 0, 255);
  if (!tag) {
    error = "unknown field \"" + std::string(name) + "\"";
    return false;
  }
  item.tag = uint8_t(*tag);
  auto bytes = payload(*tag, name, value, error);
  if (!bytes) return false;
  item.payload = std::move(*bytes);
  record.items.push_back(std::move(item));
  return true;
}

}  // namespace

std::optional<std::vector<Record>> parse(std::string_view text, std::string& error) {
  std::vector<Record> records;
  std::map<int, int> line_of_index;
  int next_index = 0;
  int line_no = 0;
  // Every line, blank and comment lines too, counts toward line_no, so errors name the line as an
  // editor shows it.
  while (!text.empty()) {
    ++line_no;
    size_t nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(line_no) + ": " + why;
      return std::nullopt;
    };
    Record record;
    record.line = line_no;
    std::optional<int> index;
    std::string why;
    while (true) {
      size_t bar = line.find('|');
      if (!add_part(trim(line.substr(0, bar)), record, index, why)) return fail(why);
      if (bar == std::string_view::npos) break;
      line = line.substr(bar + 1);
    }
    // Without "@N" a record takes the slot after the previous record's index: "@5" followed by a
    // plain line gives 5, then 6. The first plain record gets 0.
    record.index = index ? *index : next_index;
    // The count is checked before the index, so the 1025th record reports the count even if its
    // index is also out of range.
    if (records.size() == size_t(rec::kMaxRecords)) return fail("more than 1024 records");
    if (record.index >= rec::kMaxRecords) return fail("index " + std::to_string(record.index) + " over 1023");
    // A duplicate index names the line that claimed it first.
    if (auto [at, fresh] = line_of_index.emplace(record.index, line_no); !fresh)
      return fail("index " + std::to_string(record.index) + " already taken by line " + std::to_string(at->second));
    next_index = record.index + 1;
    records.push_back(std::move(record));
  }
  return records;
}

bool write_store(const std::vector<Record>& records, const std::string& folder, std::string& error) {
  std::error_code ec;
  // Failures to create or list the folder only set ec; the writes below then report their own
  // failures.
  fs::create_directories(folder, ec);
  // Earlier store files: the index and the two-digit record folders.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    bool record_folder = name.size() == 2 && entry.is_directory() && std::isxdigit(uint8_t(name[0])) &&
                         std::isxdigit(uint8_t(name[1]));
    // Only "main" and folders named by two hex digits are removed; other files in the folder stay.
    if (name == "main" || record_folder) fs::remove_all(entry.path(), ec);
  }
  // One flag per record slot, set as each record is written, from which the index file is built.
  rec::Presence present{};
  auto write = [&](const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Closing flushes the file, so a failed write shows in the stream's state before it is
    // checked.
    out.close();
    if (!out) error = "cannot write " + path.string();
    return bool(out);
  };
  for (const Record& record : records) {
    // record_file gives nothing when the record's items do not fit in one record file.
    auto bytes = rec::record_file(record.items);
    if (!bytes) {
      error = "line " + std::to_string(record.line) + ": record too large";
      return false;
    }
    if (!write(fs::path(folder) / rec::record_name(record.index), *bytes)) return false;
    present[size_t(record.index)] = true;
  }
  // The index is written last, only after every record file has been written.
  return write(fs::path(folder) / "main", rec::index_file(present));
}

}  // namespace phonerecords
