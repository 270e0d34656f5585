/*
 * Keeps the open files in a map ordered by handle. add picks the lowest number not in use. close,
 * drop_owned and the destructor each close the host descriptor before the entry leaves the map.
 */
#include "open_files.h"

#include <unistd.h>

#include "../text/codepage.h"

namespace sim {

OpenFiles::~OpenFiles() {
  for (auto& [handle, file] : files_) ::close(file.host_fd);
}

int OpenFiles::add(OpenFile file) {
  int handle = 0;
  while (files_.count(handle)) ++handle;
  files_.emplace(handle, std::move(file));
  return handle;
}

OpenFile* OpenFiles::find(int handle) {
  auto it = files_.find(handle);
  return it == files_.end() ? nullptr : &it->second;
}

bool OpenFiles::close(int handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return false;
  ::close(it->second.host_fd);
  files_.erase(it);
  return true;
}

std::vector<std::string> OpenFiles::drop_owned(int owner) {
  std::vector<std::string> left;
  for (auto it = files_.begin(); it != files_.end();) {
    if (it->second.owner != owner) {
      ++it;
      continue;
    }
    left.push_back("open file " + utf8_from_cp1251(it->second.path));
    ::close(it->second.host_fd);
    it = files_.erase(it);
  }
  return left;
}

}  // namespace sim
