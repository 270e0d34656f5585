// Files moved between a person's computer and the phone's drives (the web page's folder view,
// downloads and uploads). Everything goes through the phone's own file services and path rules:
// paths are phone paths, a new file gets exactly one name the phone's file system can hold, and
// nothing outside the drives is reached. Paths and names are UTF-8 here; the phone's are code
// page 1251, and a name that does not survive the conversion is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Files;

struct FolderEntry {
  std::string name;  // UTF-8
  bool folder = false;
  uint32_t size = 0;
  bool operator==(const FolderEntry&) const = default;
};

struct FolderListing {
  std::string path;  // the folder's phone path as the phone writes it ("4:\Archives")
  std::vector<FolderEntry> entries;  // in the phone's listing order
};

// The folder's entries; nothing, with the reason, when it is no folder.
std::optional<FolderListing> list_folder(Files& files, std::string_view path, std::string& error);

// A file's bytes; nothing, with the reason, when it cannot be read or is larger than `limit`.
std::optional<std::string> read_drive_file(Files& files, std::string_view path, size_t limit, std::string& error);

// Writes a new file `name` into `folder`. Refused, with nothing written, when the name is not one
// name the phone can hold (no drive, no folder part, no "." or ".."), when an entry of that name
// (in any case) exists, or when the drive has no room for all of it. The new file's phone path,
// or nothing with the reason.
std::optional<std::string> add_drive_file(Files& files, std::string_view folder, std::string_view name,
                                          std::string_view bytes, std::string& error);

}  // namespace sim
