// Files by handle: fopen, fread, fwrite, lseek, setfilesize, fclose.
#include <fcntl.h>
#include <firmware/constants.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files.h"
#include "text/codepage.h"

namespace sim {

namespace {

int host_access(unsigned access) {
  // open refuses access 3 before calling this, so anything neither read-only nor write-only is
  // read-write.
  return access == A_ReadOnly ? O_RDONLY : access == A_WriteOnly ? O_WRONLY : O_RDWR;
}

// Size and position of an open file, the position pulled back to the end if the file shrank
// under it, so that a write never leaves a hole.
bool size_and_position(int fd, int64_t& size, int64_t& pos) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  size = st.st_size;
  pos = lseek(fd, 0, SEEK_CUR);
  if (pos < 0) return false;
  // Example: position 100 in a file cut to 40 moves the position to 40.
  if (pos > size) pos = lseek(fd, off_t(size), SEEK_SET);
  return pos >= 0;
}

}  // namespace

int Files::open(const char* path, unsigned flags, unsigned mode, int owner, FileError& error) {
  unsigned access = flags & 3;
  bool writes = access != A_ReadOnly;
  // Truncation needs write access, and access 3 is no valid mode.
  if (access == 3 || ((flags & A_Truncate) && !writes))
    return failed(error, FileError::BadArgument);
  auto at = locate(path, error);
  if (!at) return -1;
  // O_NOFOLLOW refuses a symbolic link as the last component, and O_CLOEXEC keeps the descriptor
  // out of child processes.
  int host_flags = host_access(access) | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
  if (flags & A_Append) host_flags |= O_APPEND;
  int fd;
  if (at->entry) {
    if (at->entry->folder) return failed(error, FileError::Denied);
    // Create-exclusive on an existing entry fails with Exists before any host call.
    if ((flags & A_Create) && (flags & A_Exclusive)) return failed(error, FileError::Exists);
    if (writes && at->entry->read_only) return failed(error, FileError::Denied);
    if (flags & A_Truncate) host_flags |= O_TRUNC;
    fd = ::open(at->host.c_str(), host_flags);
  } else {
    if (!(flags & A_Create)) return failed(error, FileError::NotFound);
    if (drives_.refuses_create(at->path.drive)) return failed(error, FileError::Denied);
    // A new file is refused when the drive has no byte of room left.
    if (drives_.room(at->path.drive) == 0) return failed(error, FileError::NoSpace);
    mode_t permission = (mode & P_WRITE) ? 0644 : 0444;
    // O_EXCL makes the open fail if a file of that name appeared on the host meanwhile.
    fd = ::open(at->host.c_str(), host_flags | O_CREAT | O_EXCL, permission);
    if (fd >= 0) fchmod(fd, permission);  // past the umask
  }
  if (fd < 0) return failed(error, error_from_errno(errno));
  struct stat st {};
  // Anything opened that is not a regular file is closed and refused.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed(error, FileError::Denied);
  }
  // Only a file created by this call is reported and has its stale attributes forgotten.
  if (!at->entry) {
    forget_attributes(st.st_dev, st.st_ino);  // a new file on a reused inode
    report("created", at->path);
  }
  // Truncating gives the old size back to the drive's room; at->entry is set here because O_TRUNC
  // is added only for existing entries.
  if (host_flags & O_TRUNC) drives_.grown(at->path.drive, -int64_t(at->entry->size));
  OpenFile file;
  file.host_fd = fd;
  file.can_read = access != A_WriteOnly;
  file.can_write = writes;
  file.append = (flags & A_Append) != 0;
  file.drive = at->path.drive;
  file.owner = owner;
  file.path = at->path.text();
  file.written = (host_flags & O_TRUNC) != 0;  // emptied counts as written
  error = FileError::None;
  return open_files_.add(std::move(file));
}

int Files::read(int handle, void* buf, int len, FileError& error) {
  OpenFile* file = open_files_.find(handle);
  if (!file) return failed(error, FileError::BadHandle);
  if (!file->can_read) return failed(error, FileError::Denied);
  if (len < 0) return failed(error, FileError::BadArgument);
  // A fault set on the path may shorten the read or fail it before the host is asked.
  int64_t allowed = faults_.allow_read(file->path, len);
  if (allowed < 0) return failed(error, FileError::HostFailure);
  ssize_t n = ::read(file->host_fd, buf, size_t(allowed));
  if (n < 0) return failed(error, error_from_errno(errno));
  error = FileError::None;
  return int(n);
}

int Files::write(int handle, const void* buf, int len, FileError& error) {
  OpenFile* file = open_files_.find(handle);
  if (!file) return failed(error, FileError::BadHandle);
  if (!file->can_write) return failed(error, FileError::Denied);
  if (len < 0) return failed(error, FileError::BadArgument);
  int64_t size, pos;
  if (!size_and_position(file->host_fd, size, pos)) return failed(error, error_from_errno(errno));
  if (file->append) pos = size;
  // Bytes before the end overwrite in place and need no room; only the part past the end must fit.
  // Example: size 100, position 90, len 30, room 5 gives in_place 10 and fits 15.
  int64_t in_place = size - pos;
  int64_t fits = len;
  if (fits > in_place) fits = std::min<int64_t>(fits, in_place + drives_.room(file->drive));
  // A zero-length write succeeds with 0; only a write that can place no byte fails.
  if (fits == 0 && len > 0) return failed(error, FileError::NoSpace);
  ssize_t n = ::write(file->host_fd, buf, size_t(fits));
  if (n < 0) return failed(error, error_from_errno(errno));
  // Only bytes beyond the old end add to the drive's used count.
  drives_.grown(file->drive, std::max<int64_t>(0, n - in_place));
  if (n > 0) file->written = true;
  // A write that placed fewer bytes than asked still returns its count but reports NoSpace.
  error = n < len ? FileError::NoSpace : FileError::None;
  return int(n);
}

int Files::close(int handle, FileError& error) {
  OpenFile* file = open_files_.find(handle);
  if (!file) return failed(error, FileError::BadHandle);
  // A change is logged once per handle, at close, and only when something was written or the file
  // was emptied.
  if (file->written && change_log_) change_log_("FILE written " + utf8_from_cp1251(file->path));
  // The fault is looked up before the handle is released; the handle is closed even when the close
  // is then reported as failed.
  bool fails = faults_.close_fails(file->path);
  open_files_.close(handle);
  if (fails) return failed(error, FileError::HostFailure);
  error = FileError::None;
  return 0;
}

int Files::seek(int handle, int32_t offset, unsigned origin, FileError& error) {
  OpenFile* file = open_files_.find(handle);
  if (!file) return failed(error, FileError::BadHandle);
  if (origin > 2) return failed(error, FileError::BadArgument);
  int64_t size, pos;
  if (!size_and_position(file->host_fd, size, pos)) return failed(error, error_from_errno(errno));
  int64_t base = origin == 0 ? 0 : origin == 1 ? pos : size;
  // Seeking never goes before 0 or past the end: origin 2 with offset 10 on a 50-byte file lands
  // at 50.
  int64_t target = std::clamp<int64_t>(base + offset, 0, size);
  if (lseek(file->host_fd, off_t(target), SEEK_SET) < 0)
    return failed(error, error_from_errno(errno));
  error = FileError::None;
  return int(target);
}

int Files::resize(int handle, int64_t size, FileError& error) {
  OpenFile* file = open_files_.find(handle);
  if (!file) return failed(error, FileError::BadHandle);
  if (!file->can_write) return failed(error, FileError::Denied);
  // Only sizes from 0 to INT32_MAX are accepted.
  if (size < 0 || size > INT32_MAX) return failed(error, FileError::BadArgument);
  int64_t old_size, pos;
  if (!size_and_position(file->host_fd, old_size, pos))
    return failed(error, error_from_errno(errno));
  // Only growth needs room; shrinking gives a negative difference that always passes.
  if (size - old_size > drives_.room(file->drive)) return failed(error, FileError::NoSpace);
  if (ftruncate(file->host_fd, off_t(size)) != 0) return failed(error, error_from_errno(errno));
  drives_.grown(file->drive, size - old_size);
  // A position past the new end is pulled back to it.
  if (pos > size) lseek(file->host_fd, off_t(size), SEEK_SET);
  error = FileError::None;
  return 0;
}

}  // namespace sim
