// What the phone sees of a host folder: regular files and folders whose names it can hold.
// Symbolic links, devices and names code page 1251 cannot spell are invisible, so nothing
// found here leads out of the folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct HostEntry {
  std::string host_name;   // UTF-8, as on the host
  std::string phone_name;  // code page 1251
  bool folder = false;
  bool read_only = false;  // no owner write permission
  uint64_t size = 0;
  uint64_t dev = 0;  // with ino, keys what the phone keeps about a file
  uint64_t ino = 0;
};

// The entry of `host_dir` called `host_name`, if the phone can see it.
std::optional<HostEntry> visible_entry(const std::string& host_dir, const std::string& host_name);
// Every visible entry of `host_dir`, in listing order (name_before); empty if it cannot be read.
std::vector<HostEntry> visible_entries(const std::string& host_dir);
// The entry whose name equals `phone_name` without case; an exact spelling wins, then the
// first in listing order.
std::optional<HostEntry> find_entry(const std::string& host_dir, std::string_view phone_name);
// Bytes of the regular files in `host_path` (a file or a whole tree), links not followed.
uint64_t bytes_under(const std::string& host_path);

}  // namespace sim
