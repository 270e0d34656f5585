// Files and folders by path: unlink, mkdir, rmdir, fmove, isdir, GetFileStats, attributes, space.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "../text/codepage.h"
#include "files.h"

namespace sim {

// Refuses folders and files that the fault table names; after the host unlink it drops the
// attributes kept for the file's dev and ino, so a new file that reuses the inode does not inherit
// them, and returns the size to the drive (300 bytes removed gives grown(drive, -300)).
int Files::remove_file(const char* path, FileError& error) {
  auto at = locate(path, error);
  if (!at) return -1;
  if (!at->entry) return failed(error, FileError::NotFound);
  if (at->entry->folder || faults_.remove_refused(at->path.text())) return failed(error, FileError::Denied);
  // The host's errno is mapped by error_from_errno: for example EACCES becomes Denied.
  if (::unlink(at->host.c_str()) != 0) return failed(error, error_from_errno(errno));
  forget_attributes(at->entry->dev, at->entry->ino);
  drives_.grown(at->path.drive, -int64_t(at->entry->size));
  report("removed", at->path);
  return 0;
}

int Files::make_folder(const char* path, FileError& error) {
  auto at = locate(path, error);
  if (!at) return -1;
  if (at->entry) return failed(error, FileError::Exists);
  // A folder needs some room to be created, but its creation charges nothing against the drive.
  if (drives_.room(at->path.drive) == 0) return failed(error, FileError::NoSpace);
  if (::mkdir(at->host.c_str(), 0755) != 0) return failed(error, error_from_errno(errno));
  return 0;
}

int Files::remove_folder(const char* path, FileError& error) {
  auto at = locate(path, error);
  if (!at) return -1;
  if (!at->entry) return failed(error, FileError::NotFound);
  if (!at->entry->folder || at->path.is_root()) return failed(error, FileError::Denied);
  // A folder that still has entries fails here with ENOTEMPTY, which maps to NotEmpty.
  if (::rmdir(at->host.c_str()) != 0) return failed(error, error_from_errno(errno));
  forget_attributes(at->entry->dev, at->entry->ino);
  return 0;
}

int Files::move(const char* from, const char* to, FileError& error) {
  // Both paths are located before any other check, so a malformed or missing-drive path on either
  // side reports its own error first.
  auto source = locate(from, error);
  if (!source) return -1;
  auto target = locate(to, error);
  if (!target) return -1;
  if (!source->entry) return failed(error, FileError::NotFound);
  if (source->path.is_root()) return failed(error, FileError::Denied);
  if (faults_.move_refused(source->path.text()) || faults_.move_refused(target->path.text()))
    return failed(error, FileError::Denied);
  // The same entry again: a change of case only, so it takes the new spelling.
  bool respelled = target->entry && target->host == source->host;
  if (target->entry && !respelled) return failed(error, FileError::Exists);
  // Built from the parent and the new name rather than target->host: for a respelling,
  // target->host is the existing spelling, and renaming onto it would change nothing.
  std::string destination = target->parent + "/" + utf8_from_cp1251(target->path.names.back());
  bool across = source->path.drive != target->path.drive;
  // Only a move between drives counts bytes: a 1000-byte tree moved from drive 0 to drive 4 needs
  // 1000 bytes of room on 4, then drive 0 grows by -1000 and drive 4 by 1000. Within one drive,
  // moved is 0 and takes no room.
  int64_t moved = across ? int64_t(bytes_under(source->host)) : 0;
  if (moved > drives_.room(target->path.drive)) return failed(error, FileError::NoSpace);
  if (std::rename(source->host.c_str(), destination.c_str()) != 0)
    return failed(error, error_from_errno(errno));
  drives_.grown(source->path.drive, -moved);
  drives_.grown(target->path.drive, moved);
  // A change of case alone is not logged.
  if (!respelled) {
    report("removed", source->path);
    report("created", target->path);
  }
  return 0;
}

int Files::is_folder(const char* path, FileError& error) {
  auto at = locate(path, error);
  if (!at) return 0;
  if (!at->entry) {
    error = FileError::NotFound;
    return 0;
  }
  // Returns 0 both for a file and for a failure; only the error word tells them apart.
  return at->entry->folder ? 1 : 0;
}

int Files::size_of(const char* path, uint32_t& size, FileError& error) {
  auto at = locate(path, error);
  if (!at) return -1;
  if (!at->entry) return failed(error, FileError::NotFound);
  // Keeps only the low 32 bits of the host size; folders report 0.
  size = uint32_t(at->entry->size);
  return 0;
}

int Files::attributes(const char* path, uint8_t& attrib, FileError& error) {
  auto at = locate(path, error);
  if (!at) return -1;
  if (!at->entry) return failed(error, FileError::NotFound);
  attrib = attribute_byte(*at->entry);
  return 0;
}

int Files::set_attributes(const char* path, uint8_t attrib, FileError& error) {
  auto at = locate(path, error);
  if (!at) return -1;
  if (!at->entry) return failed(error, FileError::NotFound);
  if (at->path.is_root()) return failed(error, FileError::Denied);
  struct stat st {};
  if (lstat(at->host.c_str(), &st) != 0) return failed(error, error_from_errno(errno));
  // Setting 0x01 clears all three write bits, and clearing it adds back only owner write: 0644
  // becomes 0444, then 0644 again.
  mode_t mode = st.st_mode & 07777;
  mode = (attrib & kReadOnly) ? mode & ~mode_t(0222) : mode | S_IWUSR;
  if (chmod(at->host.c_str(), mode) != 0) return failed(error, error_from_errno(errno));
  // The folder bit 0x10 in attrib is ignored. Hidden, system and archive are kept per dev and ino,
  // and a value with none of them erases the kept entry.
  uint8_t kept = attrib & (kHidden | kSystem | kArchive);
  if (kept)
    extra_attributes_[{uint64_t(st.st_dev), uint64_t(st.st_ino)}] = kept;
  else
    forget_attributes(st.st_dev, st.st_ino);
  return 0;
}

uint32_t Files::free_space(int drive, FileError& error) {
  // A missing drive sets NotFound, but the count still comes from Drives either way.
  error = drives_.folder(drive) ? FileError::None : FileError::NotFound;
  return drives_.free(drive);
}

uint32_t Files::total_space(int drive, FileError& error) const {
  error = drives_.folder(drive) ? FileError::None : FileError::NotFound;
  return drives_.total(drive);
}

}  // namespace sim
