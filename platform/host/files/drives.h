// The phone's drives: host folders root/<digit>, with the space and the failures a test sets.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sim {

class Drives {
 public:
  static constexpr uint32_t kDefaultTotal = 64u << 20;

  explicit Drives(std::string root) : root_(std::move(root)) {}

  // The host folder of a drive the phone has now: its folder exists and it was not taken away.
  std::optional<std::string> folder(int drive) const;

  // Total is what the test set (64 MiB by default); free is total minus the bytes of the files
  // on the drive minus what set_free reserved, so writes use it up and deletes give it back.
  // Both are 0 for a missing drive. free() counts the files anew.
  uint32_t total(int drive) const;
  uint32_t free(int drive);
  // Free space for a write: from the count of the last free() or set_free(), followed by what
  // the phone's own changes added or removed since (grown()); counting the whole drive on every
  // write is too slow.
  uint32_t room(int drive);
  void grown(int drive, int64_t bytes);

  void set_missing(int drive, bool missing) { state(drive).missing = missing; }
  void set_refuse_create(int drive, bool refuse) { state(drive).refuse_create = refuse; }
  bool refuses_create(int drive) const;
  void set_total(int drive, uint32_t bytes) { state(drive).total = bytes; }
  // Free space from now on (0: the disk is full).
  void set_free(int drive, uint32_t bytes);

 private:
  struct State {
    bool missing = false;
    bool refuse_create = false;
    uint32_t total = kDefaultTotal;
    int64_t reserved = 0;         // bytes taken by something other than the files
    std::optional<int64_t> used;  // bytes of the files, as last counted and followed
  };
  State& state(int drive) { return drives_[drive]; }
  State find(int drive) const;
  int64_t count_used(int drive);
  uint32_t free_from(int drive, int64_t used) const;

  std::string root_;
  std::map<int, State> drives_;
};

}  // namespace sim
