/*
 * Turns a dictd dictionary into headword and translation pairs. The data file is inflated whole
 * into memory through zlib's gz reader. Each index line then gives a headword and a base-64 offset
 * and length into that data. The slice is checked against the data's size and cut down to its
 * translation by dropping the headword line and joining the rest. An unreadable file or malformed
 * line throws std::runtime_error, so no partial list is returned.
 */
#include "dictd.h"

#include <zlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dictgen {

namespace {

std::string inflate_file(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot open " + path);
  std::string data;
  char buf[65536];
  int n;
  while ((n = gzread(in, buf, sizeof buf)) > 0) data.append(buf, size_t(n));
  bool failed = n < 0;
  gzclose(in);
  if (failed) throw std::runtime_error("cannot inflate " + path);
  return data;
}

// dictd's numbers: base-64 digits, most significant first.
size_t base64_number(const std::string& digits) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t value = 0;
  for (char c : digits) {
    size_t d = alphabet.find(c);
    if (d == std::string::npos) throw std::runtime_error("bad number '" + digits + "' in the index");
    // For example "Bd": B is 1 and d is 29, so 1 × 64 + 29 = 93; empty digits give 0.
    value = value * 64 + d;
  }
  return value;
}

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  // Strips spaces, tabs and the CR of CRLF lines at both ends; an all-blank line becomes empty.
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The definition's lines after the first (the headword with its pronunciation).
std::string translation_of(const std::string& definition) {
  std::istringstream lines(definition);
  std::string line, out;
  // The first line is read and dropped; blank lines are skipped, so "word [p]\n  first\n\n
  // second" gives "first second".
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    line = trimmed(line);
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

}  // namespace

std::vector<Entry> read_dictd(const std::string& index_path, const std::string& data_path) {
  std::ifstream index(index_path);
  if (!index) throw std::runtime_error("cannot open " + index_path);
  std::string data = inflate_file(data_path);
  std::vector<Entry> entries;
  for (std::string line; std::getline(index, line);) {
    std::istringstream fields(line);
    std::string headword, offset, length;
    if (!std::getline(fields, headword, '\t') || !std::getline(fields, offset, '\t') || !std::getline(fields, length))
      throw std::runtime_error("bad index line: " + line);
    // rfind at position 0 tests for a prefix, so the index's own metadata entries are skipped.
    if (headword.rfind("00database", 0) == 0 || headword.rfind("00-database", 0) == 0) continue;
    size_t at = base64_number(offset), size = base64_number(length);
    // at is checked first so that data.size() - at cannot wrap; comparing size with what is left
    // avoids adding at and size.
    if (at > data.size() || size > data.size() - at) throw std::runtime_error("index entry past the data: " + line);
    entries.push_back(Entry{headword, translation_of(data.substr(at, size))});
  }
  return entries;
}

}  // namespace dictgen
