// A 32-bit build on a 64-bit file system: without this, readdir and stat fail with EOVERFLOW.
#define _FILE_OFFSET_BITS 64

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
  if (drive < 0 || drive > 9 || find(drive).missing) return std::nullopt;
  std::string path = root_ + "/" + std::to_string(drive);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return path;
}

int64_t Drives::used(int drive) const {
  auto path = folder(drive);
  return path ? int64_t(bytes_under(*path)) : 0;
}

uint32_t Drives::total(int drive) const { return folder(drive) ? find(drive).total : 0; }

uint32_t Drives::free(int drive) const {
  if (!folder(drive)) return 0;
  State s = find(drive);
  int64_t left = int64_t(s.total) - used(drive) - s.reserved;
  return uint32_t(std::clamp<int64_t>(left, 0, s.total));
}

bool Drives::refuses_create(int drive) const { return find(drive).refuse_create; }

void Drives::set_free(int drive, uint32_t bytes) {
  State& s = state(drive);
  s.reserved = int64_t(s.total) - used(drive) - int64_t(bytes);
}

}  // namespace sim
