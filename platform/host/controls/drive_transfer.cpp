/*
 * Turns UTF-8 paths and names from the computer into code page 1251 phone paths, then lists, reads
 * or creates files only through the Files services. Their FileError is turned into readable text
 * in the caller's error string. Each public function first parses its path with phone_path, which
 * refuses text that does not survive code page 1251 or is no phone path. Any refusal returns
 * nothing with the error set. Reading checks the size before and after reading, and writing checks
 * folder, name and free space before creating the file.
 */
#include "controls/drive_transfer.h"

#include <firmware/constants.h>
#include <firmware/records.h>

#include <cstring>

#include "files/files.h"
#include "text/codepage.h"

namespace sim {

namespace {

// Owner passed to find_first and open for the searches and handles opened here.
constexpr int kPhone = 0;  // the owner of what the phone itself opens

// The 8-bit form of a UTF-8 text, or nothing when code page 1251 cannot spell it.
std::optional<std::string> phone_text(std::string_view utf8) {
  std::string text = cp1251_from_utf8(utf8);
  // Converting back and comparing catches letters the code page lacks: if conversion replaced a
  // character, the round trip differs from the input and the text is refused.
  if (utf8_from_cp1251(text) != utf8) return std::nullopt;
  return text;
}

std::optional<PhonePath> phone_path(std::string_view utf8, std::string& error) {
  auto text = phone_text(utf8);
  auto path = text ? parse_phone_path(*text) : std::nullopt;
  if (!path) error = "not a phone path: " + std::string(utf8);
  return path;
}

std::string describe(FileError why) {
  switch (why) {
    case FileError::NotFound:
      return "not found";
    case FileError::Exists:
      return "already there";
    case FileError::Denied:
      return "refused";
    case FileError::NoSpace:
      return "no room on the drive";
    default:
      return "the phone's file system failed";
  }
}

}  // namespace

std::optional<FolderListing> list_folder(Files& files, std::string_view path, std::string& error) {
  auto folder = phone_path(path, error);
  if (!folder) return std::nullopt;
  FolderListing listing{utf8_from_cp1251(folder->text()), {}};
  std::string mask = folder->text();
  // No backslash is added when the text already ends in one, as a drive root may; "4:\Archives"
  // becomes the mask "4:\Archives\*".
  if (mask.back() != '\\') mask += '\\';
  mask += "*";
  FileError why;
  // Any result other than 1, an error included, is reported as no folder.
  if (files.is_folder(folder->text().c_str(), why) != 1) {
    error = "no folder " + listing.path;
    return std::nullopt;
  }
  DIR_ENTRY record;
  for (int more = files.find_first(&record, mask.c_str(), kPhone, why); more; more = files.find_next(&record, why)) {
    FolderEntry entry;
    entry.name = utf8_from_cp1251(record.file_name);
    entry.folder = (record.file_attr & Files::kFolder) != 0;
    entry.size = record.file_size;
    listing.entries.push_back(std::move(entry));
  }
  // The search is closed even when find_first found nothing.
  files.find_close(&record, why);
  return listing;
}

std::optional<std::string> read_drive_file(Files& files, std::string_view path, size_t limit, std::string& error) {
  auto file = phone_path(path, error);
  if (!file) return std::nullopt;
  std::string text = file->text();
  FileError why;
  uint32_t size = 0;
  if (files.size_of(text.c_str(), size, why) != 0) {
    error = utf8_from_cp1251(text) + ": " + describe(why);
    return std::nullopt;
  }
  // Checking the size before opening avoids reading a file that is already too large.
  if (size > limit) {
    error = utf8_from_cp1251(text) + " is larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  int handle = files.open(text.c_str(), A_ReadOnly | A_BIN, P_READ, kPhone, why);
  if (handle < 0) {
    error = utf8_from_cp1251(text) + ": " + describe(why);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  // The loop stops once more than limit bytes are held, so a file that grew past the limit costs
  // at most one extra chunk before it is refused below.
  for (int n; (n = files.read(handle, chunk, sizeof chunk, why)) > 0 && bytes.size() <= limit;)
    bytes.append(chunk, size_t(n));
  files.close(handle, why);
  if (bytes.size() > limit) {  // it grew on the host meanwhile
    error = utf8_from_cp1251(text) + " is larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> add_drive_file(Files& files, std::string_view folder, std::string_view name,
                                          std::string_view bytes, std::string& error) {
  auto where = phone_path(folder, error);
  if (!where) return std::nullopt;
  auto phone_name = phone_text(name);
  // "." and ".." are refused here by name so the new name can never step out of the folder.
  if (!phone_name || !valid_name(*phone_name) || *phone_name == "." || *phone_name == "..") {
    error = "the phone cannot hold a file called " + std::string(name);
    return std::nullopt;
  }
  FileError why;
  std::string folder_text = where->text();
  if (files.is_folder(folder_text.c_str(), why) != 1) {
    error = "no folder " + utf8_from_cp1251(folder_text);
    return std::nullopt;
  }
  PhonePath target = *where;
  target.names.push_back(*phone_name);
  std::string path = target.text();
  std::string shown = utf8_from_cp1251(path);
  // Room for all the bytes is checked before anything is created, so a too-large upload leaves no
  // file behind.
  if (bytes.size() > files.free_space(target.drive, why)) {
    error = shown + ": no room on the drive";
    return std::nullopt;
  }
  // A_Create with A_Exclusive makes open fail with Exists when an entry of that name is present,
  // so an existing file is never overwritten.
  int handle = files.open(path.c_str(), A_WriteOnly | A_Create | A_Exclusive | A_BIN, P_READ | P_WRITE, kPhone, why);
  if (handle < 0) {
    error = shown + ": " + describe(why);
    return std::nullopt;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // Pieces of at most 1 MiB keep each length within the int parameter; a write returning zero or
    // less ends the loop.
    int n = files.write(handle, bytes.data() + written, int(std::min<size_t>(bytes.size() - written, 1 << 20)), why);
    if (n <= 0) break;
    written += size_t(n);
  }
  files.close(handle, why);
  if (written < bytes.size()) {  // all or nothing
    // The partly written file is removed and the failure reported as lack of room, whatever
    // stopped the writes.
    files.remove_file(path.c_str(), why);
    error = shown + ": no room on the drive";
    return std::nullopt;
  }
  return shown;
}

}  // namespace sim
