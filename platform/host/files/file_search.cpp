// FindFirstFile, FindNextFile, FindClose.
#include <firmware/records.h>

#include <algorithm>
#include <cstring>

#include "files.h"
#include "name_match.h"

namespace sim {

namespace {

// A name may run past the record's 128-byte name field; the longest one and its NUL still end
// inside the record.
static_assert(offsetof(DIR_ENTRY, file_name) + kMaxNameBytes + 1 <= sizeof(DIR_ENTRY));

void fill_record(DIR_ENTRY* record, const HostEntry& entry, uint8_t attrib) {
  std::memset(record, 0, sizeof *record);
  record->file_size = uint32_t(std::min<uint64_t>(entry.size, UINT32_MAX));
  record->file_attr = attrib;
  std::memcpy(reinterpret_cast<char*>(record) + offsetof(DIR_ENTRY, file_name),
              entry.phone_name.data(), entry.phone_name.size());
}

}  // namespace

int Files::find_first(DIR_ENTRY* record, const char* mask, int owner, FileError& error) {
  if (!record || !mask) {
    error = FileError::BadArgument;
    return 0;
  }
  // The folder is everything up to the last backslash, or just the drive in "0:*.*".
  std::string_view text(mask);
  size_t cut = text.rfind('\\');
  if (cut == std::string_view::npos) cut = text.size() >= 2 && text[1] == ':' ? 1 : 0;
  auto at = locate(text.substr(0, cut + 1), error);
  if (!at) return 0;
  if (!at->entry || !at->entry->folder) {
    error = FileError::NotFound;
    return 0;
  }
  std::string_view pattern = text.substr(cut + 1);
  Search search;
  search.owner = owner;
  search.mask = mask;
  for (auto& entry : visible_entries(at->host))
    if (matches_mask(entry.phone_name, pattern)) search.entries.push_back(std::move(entry));
  searches_.start(record, std::move(search));
  return find_next(record, error);
}

int Files::find_next(DIR_ENTRY* record, FileError& error) {
  Search* search = searches_.find(record);
  if (!search) {
    error = FileError::BadHandle;
    return 0;
  }
  error = FileError::None;
  if (search->next >= search->entries.size()) return 0;
  const HostEntry& entry = search->entries[search->next++];
  fill_record(record, entry, attribute_byte(entry));
  return 1;
}

int Files::find_close(DIR_ENTRY* record, FileError& error) {
  if (!searches_.close(record)) {
    error = FileError::BadHandle;
    return 0;
  }
  error = FileError::None;
  return 1;
}

}  // namespace sim
