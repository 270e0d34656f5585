/*
 * Keeps per-drive settings in a map keyed by drive number and checks the drive's host folder on
 * each query. A drive whose folder is absent or marked missing reports no folder, zero total and
 * zero free.
 */
#include "drives.h"

#include <sys/stat.h>

#include <algorithm>

#include "host_folder.h"

namespace sim {

Drives::State Drives::find(int drive) const {
  auto it = drives_.find(drive);
  return it == drives_.end() ? State{} : it->second;
}

std::optional<std::string> Drives::folder(int drive) const {
  // Only 0 to 9 name drives; an unset drive gets a default State, so it has the default total.
  if (drive < 0 || drive > 9 || find(drive).missing) return std::nullopt;
  std::string path = root_ + "/" + std::to_string(drive);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return path;
}

int64_t Drives::count_used(int drive) {
  auto path = folder(drive);
  int64_t used = path ? int64_t(bytes_under(*path)) : 0;
  state(drive).used = used;
  return used;
}

uint32_t Drives::free_from(int drive, int64_t used) const {
  if (!folder(drive)) return 0;
  State s = find(drive);
  // Example: total 64 MiB, used 10 MiB, reserved 4 MiB gives 50 MiB; the clamp keeps the result
  // between 0 and total, also when reserved is negative.
  return uint32_t(std::clamp<int64_t>(int64_t(s.total) - used - s.reserved, 0, s.total));
}

uint32_t Drives::total(int drive) const { return folder(drive) ? find(drive).total : 0; }

uint32_t Drives::free(int drive) { return free_from(drive, count_used(drive)); }

uint32_t Drives::room(int drive) {
  const auto& used = state(drive).used;
  // The drive is counted only when no count has been made yet.
  return free_from(drive, used ? *used : count_used(drive));
}

void Drives::grown(int drive, int64_t bytes) {
  auto& used = state(drive).used;
  // Before a first count nothing is followed, since that count will include the change.
  if (used) *used += bytes;
}

bool Drives::refuses_create(int drive) const { return find(drive).refuse_create; }

void Drives::set_free(int drive, uint32_t bytes) {
  int64_t used = count_used(drive);
  State& s = state(drive);
  // Reserves whatever makes total minus used minus reserved equal bytes now; it goes negative when
  // bytes exceed what the files leave.
  s.reserved = int64_t(s.total) - used - int64_t(bytes);
}

}  // namespace sim
