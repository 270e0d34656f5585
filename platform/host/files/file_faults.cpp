/*
 * Keeps test-set faults in a map and sets keyed by a normalised path: parsed when possible and
 * upper-cased in code page 1251, so different spellings of one file reach the same entry. Setters
 * add or drop keys; the queries normalise the asked path the same way.
 */
#include "file_faults.h"

#include <algorithm>

#include "phone_path.h"

namespace sim {

namespace {

// Code page 1251 letters in upper case: ASCII, and а..я to А..Я.
char upper(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return char(b - 32);
  // Bytes from 0xE0 up are lower-case Cyrillic letters; subtracting 32 gives their capitals, and
  // other non-ASCII bytes stay as they are.
  if (b >= 0xE0) return char(b - 32);
  return c;
}

}  // namespace

std::string FileFaults::key(std::string_view path) {
  auto parsed = parse_phone_path(path);
  // A path that does not parse is kept as given and only upper-cased.
  std::string text = parsed ? parsed->text() : std::string(path);
  std::transform(text.begin(), text.end(), text.begin(), upper);
  return text;
}

bool FileFaults::has(const std::set<std::string>& set, const std::string& path) {
  // The empty check avoids parsing the path when no fault of this kind is set.
  return !set.empty() && set.count(key(path));
}

void FileFaults::mark(std::set<std::string>& set, std::string_view path, bool on) {
  if (on)
    set.insert(key(path));
  else
    set.erase(key(path));
}

void FileFaults::set_read_limit(std::string_view path, std::optional<int64_t> bytes) {
  if (bytes)
    read_left_[key(path)] = std::max<int64_t>(0, *bytes);
  else
    read_left_.erase(key(path));
}

void FileFaults::set_failing_close(std::string_view path, bool failing) { mark(failing_close_, path, failing); }
void FileFaults::set_refuse_remove(std::string_view path, bool refuse) { mark(refuse_remove_, path, refuse); }
void FileFaults::set_refuse_move(std::string_view path, bool refuse) { mark(refuse_move_, path, refuse); }

int64_t FileFaults::allow_read(const std::string& path, int64_t len) {
  if (read_left_.empty()) return len;
  auto left = read_left_.find(key(path));
  if (left == read_left_.end()) return len;
  // A used-up limit fails only reads that ask for bytes; a zero-length read still gets 0.
  if (left->second == 0 && len > 0) return -1;
  // Example: with 100 left, a read of 64 gets 64 and leaves 36, the next read of 64 gets 36, and
  // the one after fails.
  int64_t n = std::min(len, left->second);
  left->second -= n;
  return n;
}

}  // namespace sim
