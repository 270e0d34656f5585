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
    std::string_view name = d->d_name;
    if (name != "." && name != "..") fn(name);
  }
  closedir(dir);
}

// A quick look before the real comparison: equal length, and the ASCII letters alike without
// case. It never turns a match away, because both cases of a letter of code page 1251 take as
// many bytes in UTF-8 and so the characters of two matching names line up byte for byte.
bool may_match(std::string_view host_name, std::string_view wanted) {
  if (host_name.size() != wanted.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i) {
    auto h = static_cast<unsigned char>(host_name[i]), w = static_cast<unsigned char>(wanted[i]);
    if ((h < 0x80 || w < 0x80) && cp1251_lower(h) != cp1251_lower(w)) return false;
  }
  return true;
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
  for_each_name(host_dir, [&](std::string_view name) {
    if (auto e = visible_entry(host_dir, std::string(name))) out.push_back(std::move(*e));
  });
  std::sort(out.begin(), out.end(), [](const HostEntry& a, const HostEntry& b) {
    return name_before(a.phone_name, b.phone_name);
  });
  return out;
}

std::optional<HostEntry> find_entry(const std::string& host_dir, std::string_view phone_name) {
  std::string exact_name = utf8_from_cp1251(phone_name);
  if (auto exact = visible_entry(host_dir, exact_name)) return exact;
  // Creating a file looks for its name among all others: a miss in a big folder must be cheap.
  std::vector<std::pair<std::string, std::string>> spellings;  // phone, host
  for_each_name(host_dir, [&](std::string_view name) {
    if (!may_match(name, exact_name)) return;
    auto phone = phone_spelling(std::string(name));
    if (phone && same_name(*phone, phone_name)) spellings.emplace_back(*phone, std::string(name));
  });
  std::sort(spellings.begin(), spellings.end(),
            [](const auto& a, const auto& b) { return name_before(a.first, b.first); });
  for (const auto& [phone, host] : spellings)
    if (auto e = visible_entry(host_dir, host)) return e;
  return std::nullopt;
}

uint64_t bytes_under(const std::string& host_path) {
  struct stat st {};
  if (lstat(host_path.c_str(), &st) != 0) return 0;
  if (S_ISREG(st.st_mode)) return uint64_t(st.st_size);
  if (!S_ISDIR(st.st_mode)) return 0;
  uint64_t total = 0;
  for_each_name(host_path, [&](std::string_view name) {
    total += bytes_under(host_path + "/" + std::string(name));
  });
  return total;
}

}  // namespace sim
