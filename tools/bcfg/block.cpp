/*
 * Reads, lists, checks and edits a program's settings block: a run of records, each a CFG_HDR
 * (type, name, min, max) followed by a value whose size cfg_value_size derives from the type and
 * max. parse walks the records once, tracking open levels to give each record a depth, a path of
 * level labels and a label with #N for a repeated name; the other functions work on those Records
 * together with the same bytes. list prints each record through kind_text, value_text and check.
 * set_in_file reads a file, finds a record by path or name, sets it from text, checks every
 * record, and only then writes the bytes back in place.
 */
#include "block.h"

#include <firmware/records.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "text/codepage.h"

namespace bcfg {

namespace {

// memcpy reads at any alignment, in host byte order; there is no bounds check, so the caller must
// have 4 bytes at `at`.
uint32_t u32_at(std::string_view bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

void put_u32(std::string& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

int16_t i16_at(std::string_view bytes, size_t at) {
  int16_t v;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

// A value starts right after its record's header.
size_t value_at(const Record& r) { return r.offset + sizeof(CFG_HDR); }
size_t value_size(const Record& r) { return size_t(cfg_value_size(r.type, r.max)); }

// Text past 127 characters is cut off by snprintf.
std::string format(const char* fmt, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, fmt, args...);
  return text;
}

// Text of an 8-bit field: up to its first zero, or the whole field.
std::string field_text(std::string_view bytes, size_t at, size_t size) {
  std::string_view field = bytes.substr(at, size);
  // With no zero, find gives npos and substr keeps the whole field: an unterminated 5-byte field
  // yields all 5 bytes.
  return std::string(field.substr(0, field.find('\0')));
}

std::string label(std::string_view bytes, const Record& r, uint32_t index) {
  // Choice labels follow the 4-byte index: label i starts 4 + i*CFG_LABEL_SIZE bytes into the
  // value and is stored in code page 1251.
  return sim::utf8_from_cp1251(field_text(bytes, value_at(r) + 4 + size_t(index) * CFG_LABEL_SIZE, CFG_LABEL_SIZE));
}

bool is_text(const Record& r) { return r.type == CFG_TEXT || r.type == CFG_STRING; }

// min and max print signed for integers and rects and unsigned otherwise, as in "unsigned 0..999";
// a choice prints max as its count of labels.
std::string kind_text(const Record& r) {
  switch (r.type) {
    case CFG_UINT:
      return format("unsigned %" PRIu32 "..%" PRIu32, r.min, r.max);
    case CFG_INT:
      return format("integer %" PRId32 "..%" PRId32, int32_t(r.min), int32_t(r.max));
    case CFG_TEXT:
      return format("text %" PRIu32 "..%" PRIu32, r.min, r.max);
    case CFG_STRING:
      return format("string %" PRIu32 "..%" PRIu32, r.min, r.max);
    case CFG_CHOICE:
      return format("choice of %" PRIu32, r.max);
    case CFG_POSITION:
      return "position";
    case CFG_COLOUR:
      return "colour";
    case CFG_LEVEL:
      return "level";
    case CFG_CHECK:
      return "check";
    case CFG_TIME:
      return "time";
    case CFG_RECT:
      return format("rect %" PRId32 "..%" PRId32, int32_t(r.min), int32_t(r.max));
  }
  // Any type the switch does not name.
  return "?";
}

// --- parsing values given as text ---------------------------------------------------------------

bool parse_number(std::string_view text, bool allow_sign, int64_t& out) {
  // Only a leading '-', and only when allowed; '+' and spaces fail. At most 10 digits, so the
  // value fits int64_t; range is the caller's to check.
  bool negative = allow_sign && !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = negative ? -v : v;
  return true;
}

// "a,b,..." into exactly `count` numbers.
bool parse_numbers(const std::string& text, size_t count, bool allow_sign, std::vector<int64_t>& out) {
  out.clear();
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    int64_t v;
    // For the last number comma is npos, and npos - start still reaches the end of the text. An
    // empty piece, as in "1,,2" or a trailing comma, fails.
    if (!parse_number(std::string_view(text).substr(start, comma - start), allow_sign, v)) return false;
    out.push_back(v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Too few or too many numbers fail only here, after every piece has parsed.
  return out.size() == count;
}

bool parse_colour(const std::string& text, uint8_t rgba[4]) {
  std::string hex;
  for (char c : text)
    if (c != ' ') hex += c;
  // Spaces anywhere are dropped, so "FF 00 00 64" and "FF000064" both give 8 hex digits.
  if (hex.size() != 8) return false;
  for (int i = 0; i < 4; ++i) {
    unsigned v;
    char tail;
    // Exactly one conversion is needed: in "Fg" the %c takes the g, sscanf returns 2 and the
    // colour is refused.
    if (std::sscanf(hex.substr(size_t(i) * 2, 2).c_str(), "%2x%c", &v, &tail) != 1) return false;
    rgba[i] = uint8_t(v);
  }
  return true;
}

bool in_range(int64_t v, int64_t min, int64_t max) { return v >= min && v <= max; }

std::string range_error(const Record& r, const std::string& what) {
  return "\"" + r.name + "\" takes " + kind_text(r) + (what.empty() ? "" : ": " + what);
}

}  // namespace

// A level record with a name opens a level; one with an empty name closes it.
bool Record::opens_level() const { return type == CFG_LEVEL && !name.empty(); }
bool Record::closes_level() const { return type == CFG_LEVEL && name.empty(); }

std::optional<std::vector<Record>> parse(std::string_view bytes, std::string& error) {
  std::vector<Record> records;
  std::vector<std::string> levels;
  std::map<std::string, int> seen;  // records so far by their plain path
  // Records follow one another with no gaps; each step moves past a header and its value.
  for (size_t at = 0; at < bytes.size();) {
    std::string where = "record at byte " + std::to_string(at);
    if (bytes.size() - at < sizeof(CFG_HDR)) {
      error = where + ": header cut short";
      return std::nullopt;
    }
    CFG_HDR hdr;
    std::memcpy(&hdr, bytes.data() + at, sizeof hdr);
    // The name must hold a zero inside the header, so converting it cannot read past the header.
    if (!std::memchr(hdr.name, 0, sizeof hdr.name)) {
      error = where + ": name not terminated";
      return std::nullopt;
    }
    // A negative size marks a type cfg_value_size does not know.
    int64_t size = cfg_value_size(hdr.type, hdr.max);
    if (size < 0) {
      error = where + ": unknown type " + std::to_string(hdr.type);
      return std::nullopt;
    }
    // The subtraction cannot go below zero, since the header check above left at least a header's
    // bytes.
    if (uint64_t(size) > bytes.size() - at - sizeof hdr) {
      error = where + ": value past the end of the file";
      return std::nullopt;
    }
    Record r;
    r.offset = at;
    r.type = hdr.type;
    r.name = sim::utf8_from_cp1251(hdr.name);
    r.min = hdr.min;
    r.max = hdr.max;
    // A closing record pops before its depth is taken, so it sits at the depth of its opener and
    // its brace lines up in list.
    if (r.closes_level()) {
      if (levels.empty()) {
        error = where + ": end of a level that was not opened";
        return std::nullopt;
      }
      levels.pop_back();
    }
    r.depth = int(levels.size());
    for (const auto& level : levels) r.path += level + "/";
    // Occurrences count per path, so one name in two different levels counts 1 in each; a third
    // "x" at top level gets label and path "x#3".
    if (!r.closes_level()) r.occurrence = ++seen[r.path + r.name];
    r.label = r.occurrence > 1 ? r.name + "#" + std::to_string(r.occurrence) : r.name;
    r.path += r.label;
    // An opener's label is pushed only after its own path is built, so the opener is not inside
    // itself.
    if (r.opens_level()) levels.push_back(r.label);
    records.push_back(r);
    at += sizeof hdr + size_t(size);
  }
  // A block that ends inside a level is refused.
  if (!levels.empty()) {
    error = "level \"" + levels.back() + "\" is not closed";
    return std::nullopt;
  }
  return records;
}

std::string value_text(std::string_view bytes, const Record& r) {
  size_t at = value_at(r);
  switch (r.type) {
    case CFG_UINT:
      return std::to_string(u32_at(bytes, at));
    case CFG_INT:
      return std::to_string(int32_t(u32_at(bytes, at)));
    case CFG_TEXT:
    case CFG_STRING:
      return sim::utf8_from_cp1251(field_text(bytes, at, value_size(r)));
    case CFG_CHOICE: {
      uint32_t index = u32_at(bytes, at);
      // An index past the labels shows as its number, which check then reports as no such choice.
      return index < r.max ? label(bytes, r, index) : std::to_string(index);
    }
    case CFG_POSITION:
      return std::to_string(u32_at(bytes, at)) + "," + std::to_string(u32_at(bytes, at + 4));
    case CFG_COLOUR:
      return format("%02X %02X %02X %02X", uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2]),
                    uint8_t(bytes[at + 3]));
    case CFG_CHECK: {
      uint32_t v = u32_at(bytes, at);
      // Values other than 0 and 1 print as numbers.
      return v == 0 ? "off" : v == 1 ? "on" : std::to_string(v);
    }
    case CFG_TIME:
      // Hour and minute from the first two bytes: 7 and 5 give "7:05".
      return format("%u:%02u", uint8_t(bytes[at]), uint8_t(bytes[at + 1]));
    case CFG_RECT:
      return format("%d,%d,%d,%d", i16_at(bytes, at), i16_at(bytes, at + 2), i16_at(bytes, at + 4),
                    i16_at(bytes, at + 6));
  }
  return "";
}

std::string check(std::string_view bytes, const Record& r) {
  size_t at = value_at(r);
  switch (r.type) {
    case CFG_UINT: {
      uint32_t v = u32_at(bytes, at);
      return v >= r.min && v <= r.max ? "" : "out of range";
    }
    case CFG_INT: {
      auto v = int32_t(u32_at(bytes, at));
      return in_range(v, int32_t(r.min), int32_t(r.max)) ? "" : "out of range";
    }
    case CFG_TEXT:
    case CFG_STRING: {
      // The terminator must lie within max+1 bytes, room for max characters and a zero.
      std::string_view field = bytes.substr(at, size_t(r.max) + 1);
      size_t length = field.find('\0');
      if (length == std::string_view::npos) return "text not terminated";
      return length >= r.min ? "" : "text shorter than " + std::to_string(r.min);
    }
    case CFG_CHOICE:
      return u32_at(bytes, at) < r.max ? "" : "no such choice";
    case CFG_COLOUR:
      // Alpha, the fourth byte, may be at most 100.
      return uint8_t(bytes[at + 3]) <= 100 ? "" : "alpha above 100";
    case CFG_CHECK:
      return u32_at(bytes, at) <= 1 ? "" : "neither on nor off";
    case CFG_TIME:
      return uint8_t(bytes[at]) <= 23 && uint8_t(bytes[at + 1]) <= 59 ? "" : "no such time";
    case CFG_RECT:
      for (int i = 0; i < 4; ++i)
        if (!in_range(i16_at(bytes, at + 2 * size_t(i)), int32_t(r.min), int32_t(r.max))) return "out of range";
      return "";
  }
  return "";
}

std::string list(std::string_view bytes, const std::vector<Record>& records) {
  std::string out;
  for (const Record& r : records) {
    std::string indent(size_t(r.depth) * 2, ' ');
    if (r.closes_level()) {
      out += indent + "}\n";
      continue;
    }
    out += indent + r.label + ": " + kind_text(r);
    if (r.opens_level()) {
      out += " {\n";
      continue;
    }
    std::string value = value_text(bytes, r);
    // Texts get quotes, but nothing inside them is escaped, so a quote or newline in the value
    // shows as is.
    out += " = " + (is_text(r) ? "\"" + value + "\"" : value);
    if (r.type == CFG_CHOICE) {
      out += " [";
      for (uint32_t i = 0; i < r.max; ++i) out += (i ? ", " : "") + label(bytes, r, i);
      out += "]";
    }
    std::string problem = check(bytes, r);
    if (!problem.empty()) out += "  (invalid: " + problem + ")";
    out += "\n";
  }
  return out;
}

// A full path match wins; otherwise the name must match exactly one record. A plain name matches
// every record of that name at any depth, and "x#2" matches a second occurrence by its label. With
// "Limit (%)" and "Limit (%)#2" at top level, "Limit (%)" is the first one's path and is returned.
const Record* find(const std::vector<Record>& records, const std::string& name, std::string& error) {
  const Record* by_path = nullptr;
  std::vector<const Record*> by_name;
  for (const Record& r : records) {
    if (r.closes_level()) continue;
    if (r.path == name) by_path = &r;
    if (r.name == name || (r.label == name && r.occurrence > 1)) by_name.push_back(&r);
  }
  if (by_path) return by_path;
  if (by_name.size() == 1) return by_name[0];
  if (by_name.empty()) {
    error = "no setting \"" + name + "\"";
  } else {
    error = "several settings are called \"" + name + "\"; name one by its levels:";
    for (const Record* r : by_name) error += " \"" + r->path + "\"";
  }
  return nullptr;
}

bool set(std::string& bytes, const Record& r, const std::string& value, std::string& error) {
  size_t at = value_at(r);
  std::vector<int64_t> numbers;
  switch (r.type) {
    case CFG_UINT:
    case CFG_INT: {
      bool is_signed = r.type == CFG_INT;
      int64_t v;
      // Signed types read min and max as int32, so a stored 0xFFFFFFFF means -1.
      int64_t min = is_signed ? int64_t(int32_t(r.min)) : int64_t(r.min);
      int64_t max = is_signed ? int64_t(int32_t(r.max)) : int64_t(r.max);
      if (!parse_number(value, is_signed, v) || !in_range(v, min, max)) {
        error = range_error(r, "not " + value);
        return false;
      }
      put_u32(bytes, at, uint32_t(v));
      return true;
    }
    case CFG_TEXT:
    case CFG_STRING: {
      std::string text = sim::cp1251_from_utf8(value);
      // The round trip catches characters with no 1251 byte, and a zero byte would end the text
      // early.
      if (sim::utf8_from_cp1251(text) != value || text.find('\0') != std::string::npos) {
        error = "\"" + value + "\" has characters an 8-bit text of code page 1251 cannot hold";
        return false;
      }
      // Lengths count 1251 bytes, one per character, against min..max.
      if (text.size() < r.min || text.size() > r.max) {
        error = range_error(r, std::to_string(text.size()) + " characters given");
        return false;
      }
      // The whole field is zeroed first, so no tail of a longer old text remains after the new
      // one.
      std::memset(bytes.data() + at, 0, value_size(r));
      std::memcpy(bytes.data() + at, text.data(), text.size());
      return true;
    }
    case CFG_CHOICE: {
      // Labels are tried before numbers, so a label that is itself a number wins over that index.
      for (uint32_t i = 0; i < r.max; ++i)
        if (label(bytes, r, i) == value) {
          put_u32(bytes, at, i);
          return true;
        }
      int64_t index;
      if (parse_number(value, false, index) && index < r.max) {
        put_u32(bytes, at, uint32_t(index));
        return true;
      }
      error = "\"" + r.name + "\" has no choice \"" + value + "\"";
      return false;
    }
    case CFG_POSITION:
      // Positions take no range from min and max, only the 32-bit limit.
      if (!parse_numbers(value, 2, false, numbers) || numbers[0] > UINT32_MAX || numbers[1] > UINT32_MAX) {
        error = range_error(r, "give X,Y");
        return false;
      }
      put_u32(bytes, at, uint32_t(numbers[0]));
      put_u32(bytes, at + 4, uint32_t(numbers[1]));
      return true;
    case CFG_COLOUR: {
      uint8_t rgba[4];
      if (!parse_colour(value, rgba) || rgba[3] > 100) {
        error = range_error(r, "give red, green, blue and alpha (00..64) as hexadecimal bytes, as FF FF FF 64");
        return false;
      }
      std::memcpy(bytes.data() + at, rgba, 4);
      return true;
    }
    case CFG_CHECK:
      if (value != "on" && value != "off" && value != "1" && value != "0") {
        error = range_error(r, "give on or off");
        return false;
      }
      // Stores 1 for "on" or "1" and 0 for "off" or "0".
      put_u32(bytes, at, value == "on" || value == "1");
      return true;
    case CFG_TIME: {
      unsigned hour, minute;
      char tail;
      // Anything after the minutes fills %c and is refused; one-digit parts are accepted, so "7:5"
      // sets 7:05.
      if (std::sscanf(value.c_str(), "%2u:%2u%c", &hour, &minute, &tail) != 2 || hour > 23 || minute > 59) {
        error = range_error(r, "give HH:MM");
        return false;
      }
      // Any bytes of the value past hour and minute are zeroed.
      std::memset(bytes.data() + at, 0, sizeof(CFG_TIME_VALUE));
      bytes[at] = char(hour);
      bytes[at + 1] = char(minute);
      return true;
    }
    case CFG_RECT: {
      if (!parse_numbers(value, 4, true, numbers)) {
        error = range_error(r, "give LEFT,TOP,RIGHT,BOTTOM");
        return false;
      }
      for (size_t i = 0; i < 4; ++i) {
        // Each number must lie both in the record's range and in int16_t, the stored width.
        // Numbers written before a later one fails stay in `bytes`; set_in_file then writes
        // nothing.
        if (!in_range(numbers[i], int32_t(r.min), int32_t(r.max)) || !in_range(numbers[i], INT16_MIN, INT16_MAX)) {
          error = range_error(r, "not " + value);
          return false;
        }
        auto v = int16_t(numbers[i]);
        std::memcpy(bytes.data() + at + 2 * i, &v, 2);
      }
      return true;
    }
    case CFG_LEVEL:
      error = "\"" + r.name + "\" is a level, it has no value";
      return false;
  }
  // Reached only for a type the switch does not name.
  error = "\"" + r.name + "\" is of an unknown type";
  return false;
}

bool read_file(const std::string& path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool set_in_file(const std::string& path, const std::string& name, const std::string& value, std::string& error) {
  std::string bytes;
  if (!read_file(path, bytes, error)) return false;
  auto records = parse(bytes, error);
  if (!records) {
    error = path + ": " + error;
    return false;
  }
  const Record* record = find(*records, name, error);
  if (!record || !set(bytes, *record, value, error)) return false;
  // Every record is checked, not only the one set, so a file with another value already invalid is
  // not written either.
  for (const Record& r : *records) {
    std::string problem = check(bytes, r);
    if (!problem.empty()) {
      error = "not written: \"" + r.path + "\" is invalid (" + problem + ")";
      return false;
    }
  }
  // Opened for reading and writing without truncation, so bytes of the same length overwrite the
  // file in place; a file that is not there fails instead of being created.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out || !out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace bcfg
