// Failures a test sets on one named file, beside the drives' own (missing drive, refused create,
// full disk): reads that fail or come short, a close that reports failure, and a delete or
// rename that is refused. Files are named by phone path and found as the services find them:
// ".." and empty names resolved, letters compared without case (code page 1251).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace sim {

class FileFaults {
 public:
  // Reads of the file deliver `bytes` more in all and then fail (-1); a read asking past them
  // gets what is left. 0: every read fails. Nothing: reads as usual.
  void set_read_limit(std::string_view path, std::optional<int64_t> bytes);
  void set_failing_close(std::string_view path, bool failing);
  void set_refuse_remove(std::string_view path, bool refuse);
  // Refused with the file as source or as destination.
  void set_refuse_move(std::string_view path, bool refuse);

  // What a read of `len` bytes may deliver now (it is used up), -1 when it fails; `path` is the
  // open file's parsed phone path.
  int64_t allow_read(const std::string& path, int64_t len);
  bool close_fails(const std::string& path) const { return has(failing_close_, path); }
  bool remove_refused(const std::string& path) const { return has(refuse_remove_, path); }
  bool move_refused(const std::string& path) const { return has(refuse_move_, path); }

 private:
  static std::string key(std::string_view path);
  static bool has(const std::set<std::string>& set, const std::string& path);
  static void mark(std::set<std::string>& set, std::string_view path, bool on);

  std::map<std::string, int64_t> read_left_;
  std::set<std::string> failing_close_;
  std::set<std::string> refuse_remove_;
  std::set<std::string> refuse_move_;
};

}  // namespace sim
