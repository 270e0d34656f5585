// The phone's files: drives as host folders and the file services on them.
//
// Drive d is the host folder root/d ("0" internal memory, "4" memory card; "1", "2" only if their
// folders exist). Phone names are code page 1251 and stored on the host in UTF-8; a lookup
// ignores case as the phone's FAT does (an exact spelling wins when the host has several), a new
// entry takes the name as given.
//
// Safety: every path is parsed into names inside its drive (parse_phone_path) and resolved one
// name at a time among the entries the phone can see (host_folder.h): symbolic links, devices and
// names code page 1251 cannot spell do not exist for the phone, files are opened with O_NOFOLLOW
// and created with O_EXCL, so no phone path reaches outside its drive folder.
//
// Conventions of this phone:
// - Results: fopen gives the lowest free handle (from 0) or -1; fread/fwrite the bytes moved or
//   -1; the other services 0 for success and -1 for failure, except isdir (1 folder, 0 not),
//   FindFirstFile/FindNextFile (1 entry filled, 0 none left), FindClose (1 a search ended, 0 no
//   search on that record) and the space services (bytes, 0 for a missing drive).
// - The error word gets 0 on success and a FileError otherwise; a null error word is skipped.
// - fopen: access (flags & 3) 3 is refused, and so is truncation without write access. Creation
//   needs free space; permission 0x100 missing makes the new file read-only (host mode without
//   owner write), 0x80 is not needed to read. A read-only file cannot be opened for writing.
// - fwrite on a full drive writes what fits: the count is short and the error word says NoSpace;
//   -1 when nothing fits. Overwriting inside a file takes no space.
// - lseek: offset is signed, origin 0/1/2; the position is clamped to [0, size] and returned.
// - FindFirstFile: the mask is a folder and a pattern (see matches_mask). Entries sorted without
//   case, no "." or ".."; the whole record is rewritten for every entry, the name (up to 255
//   bytes and a NUL) from byte 169, size at 40, attributes at 44. A search on a missing folder
//   returns 0 and starts nothing; otherwise the search lasts until FindClose, even when it
//   found nothing.
// - setfilesize and truncate resize an open file (write access; growth is zeros and takes
//   space); positions past the new end come back to it.
// - unlink removes files only, rmdir empty folders only (never a drive root), mkdir and file
//   creation need free space; fmove never replaces an entry, except to change a name's case.
// - Space checks on writes follow the phone's own changes; files changed on the host behind the
//   phone's back count from the next GetFreeFlexSpace (see Drives::room).
// - Attributes: 0x01 read-only is the host's owner write bit; 0x02 hidden, 0x04 system and 0x20
//   archive are kept by this phone for the file's inode while it runs; 0x10 marks folders.
// - Open handles keep working when a test takes their drive away.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cleanup.h"
#include "drives.h"
#include "file_error.h"
#include "file_faults.h"
#include "host_folder.h"
#include "open_files.h"
#include "phone_path.h"
#include "searches.h"

struct DIR_ENTRY;

namespace sim {

class Files : public ImageResources {
 public:
  static constexpr uint8_t kReadOnly = 0x01;
  static constexpr uint8_t kHidden = 0x02;
  static constexpr uint8_t kSystem = 0x04;
  static constexpr uint8_t kFolder = 0x10;
  static constexpr uint8_t kArchive = 0x20;

  explicit Files(std::string root) : drives_(std::move(root)) {}

  // --- the services (owner: the image that asks) ------------------------------------------
  int open(const char* path, unsigned flags, unsigned mode, int owner, FileError& error);
  int read(int handle, void* buf, int len, FileError& error);
  int write(int handle, const void* buf, int len, FileError& error);
  int close(int handle, FileError& error);
  int seek(int handle, int32_t offset, unsigned origin, FileError& error);
  int resize(int handle, int64_t size, FileError& error);

  int remove_file(const char* path, FileError& error);
  int make_folder(const char* path, FileError& error);
  int remove_folder(const char* path, FileError& error);
  int move(const char* from, const char* to, FileError& error);
  int is_folder(const char* path, FileError& error);
  int size_of(const char* path, uint32_t& size, FileError& error);
  int attributes(const char* path, uint8_t& attrib, FileError& error);
  int set_attributes(const char* path, uint8_t attrib, FileError& error);
  uint32_t free_space(int drive, FileError& error);
  uint32_t total_space(int drive, FileError& error) const;

  int find_first(DIR_ENTRY* record, const char* mask, int owner, FileError& error);
  int find_next(DIR_ENTRY* record, FileError& error);
  int find_close(DIR_ENTRY* record, FileError& error);

  // Open files and searches an image still holds; closed.
  std::vector<std::string> release_owned(const Image& image) override;

  // --- for tests and the phone's other parts -----------------------------------------------
  // The drive is gone for paths, even if its folder exists.
  void set_drive_missing(int drive, bool missing) { drives_.set_missing(drive, missing); }
  // fopen with 0x100 fails for files that do not exist yet.
  void set_refuse_create(int drive, bool refuse) { drives_.set_refuse_create(drive, refuse); }
  void set_total_space(int drive, uint32_t bytes) { drives_.set_total(drive, bytes); }
  // Free space from now on; writes use it up, deletes give it back. 0: the disk is full.
  void set_free_space(int drive, uint32_t bytes) { drives_.set_free(drive, bytes); }
  // Failures of one named file: failing or short reads, a failing close, a refused delete or
  // rename (file_faults.h).
  FileFaults& faults() { return faults_; }
  // `log` gets "FILE created PATH", "FILE written PATH" (when a handle that wrote or emptied the
  // file is closed) and "FILE removed PATH" for what programs do to files (paths in UTF-8; a move
  // is the old path removed and the new one created); none by default.
  void set_change_log(std::function<void(const std::string&)> log) { change_log_ = std::move(log); }
  // Host path of an existing file or folder, resolved as the services do.
  std::optional<std::string> host_path(std::string_view phone_path) const;

 private:
  struct Located {
    PhonePath path;
    std::string parent;              // host folder holding it (the drive folder for a root)
    std::string host;                // host path; where a new entry would go when absent
    std::optional<HostEntry> entry;  // nothing when absent
  };
  std::optional<Located> locate(std::string_view path, FileError& error) const;
  std::optional<Located> locate(const char* path, FileError& error) const;
  uint8_t attribute_byte(const HostEntry& entry) const;
  void forget_attributes(uint64_t dev, uint64_t ino) { extra_attributes_.erase({dev, ino}); }
  void report(const char* what, const PhonePath& path) const;

  Drives drives_;
  OpenFiles open_files_;
  Searches searches_;
  FileFaults faults_;
  std::map<std::pair<uint64_t, uint64_t>, uint8_t> extra_attributes_;
  std::function<void(const std::string&)> change_log_;
};

}  // namespace sim
