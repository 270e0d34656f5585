/*
 * Holds the helpers the Files services share: it maps host errno values to FileError, resolves
 * phone paths to host paths one name at a time, builds the attribute byte and releases what an
 * image owns. Every path service goes through locate. Its Located result says whether the entry
 * exists and, when it does not, the host path where a new entry would go.
 */
#include "files.h"

#include <cerrno>

#include "loader/image.h"
#include "text/codepage.h"

namespace sim {

FileError error_from_errno(int host_errno) {
  switch (host_errno) {
    case ENOENT:
    case ENOTDIR:
      return FileError::NotFound;
    case EEXIST:
      return FileError::Exists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
      return FileError::Denied;
    case ENOSPC:
    case EDQUOT:
      return FileError::NoSpace;
    case ENOTEMPTY:
      return FileError::NotEmpty;
    case ENAMETOOLONG:
      return FileError::BadPath;
    case EINVAL:
      return FileError::BadArgument;
    default:
      // Any errno not listed above becomes HostFailure.
      return FileError::HostFailure;
  }
}

// A missing last name still succeeds, with an empty entry. A missing middle name fails at the next
// step: in "0:\a\b" with no a, the check for b sees no entry and gives NotFound.
std::optional<Files::Located> Files::locate(std::string_view text, FileError& error) const {
  auto path = parse_phone_path(text);
  if (!path) {
    error = FileError::BadPath;
    return std::nullopt;
  }
  auto root = drives_.folder(path->drive);
  if (!root) {
    error = FileError::NotFound;
    return std::nullopt;
  }
  HostEntry root_entry;
  root_entry.folder = true;
  // The root is given a made-up folder entry so that the loop's folder check passes for the first
  // name; parent and host both start as the drive folder.
  Located at{*path, *root, *root, root_entry};
  for (const std::string& name : path->names) {
    if (!at.entry || !at.entry->folder) {
      error = FileError::NotFound;
      return std::nullopt;
    }
    at.parent = at.host;
    at.entry = find_entry(at.parent, name);
    // An existing entry keeps its host spelling; an absent one takes the UTF-8 form of the name as
    // given.
    at.host = at.parent + "/" + (at.entry ? at.entry->host_name : utf8_from_cp1251(name));
  }
  error = FileError::None;
  return at;
}

std::optional<Files::Located> Files::locate(const char* path, FileError& error) const {
  if (!path) {
    error = FileError::BadPath;
    return std::nullopt;
  }
  return locate(std::string_view(path), error);
}

uint8_t Files::attribute_byte(const HostEntry& entry) const {
  uint8_t attrib = entry.folder ? kFolder : 0;
  if (entry.read_only) attrib |= kReadOnly;
  auto kept = extra_attributes_.find({entry.dev, entry.ino});
  // The kept bits are ORed over the folder and read-only bits, which come from the host.
  if (kept != extra_attributes_.end()) attrib |= kept->second;
  return attrib;
}

std::vector<std::string> Files::release_owned(const Image& image) {
  std::vector<std::string> left = open_files_.drop_owned(image.id);
  // Open files are released first, then searches; their descriptions are collected into one list.
  for (auto& what : searches_.drop_owned(image.id)) left.push_back(std::move(what));
  return left;
}

std::optional<std::string> Files::host_path(std::string_view phone_path) const {
  FileError error;
  auto at = locate(phone_path, error);
  // A valid path to an entry that does not exist still gives nothing.
  if (!at || !at->entry) return std::nullopt;
  return at->host;
}

void Files::report(const char* what, const PhonePath& path) const {
  if (change_log_) change_log_(std::string("FILE ") + what + " " + utf8_from_cp1251(path.text()));
}

}  // namespace sim
