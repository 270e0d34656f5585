// A 32-bit build on a 64-bit file system: without this, readdir and stat fail with EOVERFLOW.
#define _FILE_OFFSET_BITS 64

#include "host_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "../text/codepage.h"
#include "name_match.h"
#include "phone_path.h"

namespace sim {

namespace {

// The phone's spelling of a host name, when it has one that maps back to the same name.
std::optional<std::string> phone_spelling(const std::string& host_name) {
  std::string phone = cp1251_from_utf8(host_name);
  if (utf8_from_cp1251(phone) != host_name || !valid_name(phone) || phone == "." || phone == "..")
    return std::nullopt;
  return phone;
}

template <class Fn>
void for_each_name(const std::string& host_dir, Fn&& fn) {
  DIR* dir = opendir(host_dir.c_str());
  if (!dir) return;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name != "." && name != "..") fn(name);
  }
  closedir(dir);
}

}  // namespace

std::optional<HostEntry> visible_entry(const std::string& host_dir, const std::string& host_name) {
  auto phone = phone_spelling(host_name);
  if (!phone) return std::nullopt;
  struct stat st {};
  if (lstat((host_dir + "/" + host_name).c_str(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;
  HostEntry e;
  e.host_name = host_name;
  e.phone_name = *phone;
  e.folder = S_ISDIR(st.st_mode);
  e.read_only = !(st.st_mode & S_IWUSR);
  e.size = e.folder ? 0 : uint64_t(st.st_size);
  e.dev = st.st_dev;
  e.ino = st.st_ino;
  return e;
}

std::vector<HostEntry> visible_entries(const std::string& host_dir) {
  std::vector<HostEntry> out;
  for_each_name(host_dir, [&](const std::string& name) {
    if (auto e = visible_entry(host_dir, name)) out.push_back(std::move(*e));
  });
  std::sort(out.begin(), out.end(), [](const HostEntry& a, const HostEntry& b) {
    return name_before(a.phone_name, b.phone_name);
  });
  return out;
}

std::optional<HostEntry> find_entry(const std::string& host_dir, std::string_view phone_name) {
  if (auto exact = visible_entry(host_dir, utf8_from_cp1251(phone_name))) return exact;
  for (auto& e : visible_entries(host_dir))
    if (same_name(e.phone_name, phone_name)) return e;
  return std::nullopt;
}

uint64_t bytes_under(const std::string& host_path) {
  struct stat st {};
  if (lstat(host_path.c_str(), &st) != 0) return 0;
  if (S_ISREG(st.st_mode)) return uint64_t(st.st_size);
  if (!S_ISDIR(st.st_mode)) return 0;
  uint64_t total = 0;
  for_each_name(host_path, [&](const std::string& name) { total += bytes_under(host_path + "/" + name); });
  return total;
}

}  // namespace sim
