// The file services: each asks the current phone's Files and fills the error word.
#include "../phone.h"
#include "../svc.h"
#include "files.h"
#include "../tasks/tasks.h"

namespace {

// Looks up Phone::current() on every call, so each service works on whichever phone is current
// when it runs.
sim::Files& files() { return sim::Phone::current().files(); }
// The current caller is passed as the owner to open and find_first; release_owned later uses that
// owner to close whatever an image still holds.
int caller() { return sim::Phone::current().caller(); }
// A worker job reading or writing a file waits for it: the interface task may have a turn.
void waits() { sim::Phone::current().tasks().worker_waits(); }

// Runs a Files call and copies its error into the program's error word, if it gave one.
template <class Fn>
auto reporting(unsigned int* err, Fn&& fn) {
  // Starts at None, so a Files call that never sets the error reports 0.
  sim::FileError error = sim::FileError::None;
  auto result = fn(error);
  // The error word is written on success too, so it is reset to 0 rather than keeping an older
  // error.
  if (err) *err = static_cast<unsigned int>(error);
  return result;
}

}  // namespace

extern "C" {

int svc_fopen(const char* path, unsigned int flags, unsigned int mode, unsigned int* err) {
  // Only fopen, fread, fwrite and fclose yield to the worker wait before the call; the path and
  // search services run without it.
  waits();
  return reporting(err, [&](auto& e) { return files().open(path, flags, mode, caller(), e); });
}

int svc_fread(int fd, void* buf, int len, unsigned int* err) {
  waits();
  return reporting(err, [&](auto& e) { return files().read(fd, buf, len, e); });
}

int svc_fwrite(int fd, const void* buf, int len, unsigned int* err) {
  waits();
  return reporting(err, [&](auto& e) { return files().write(fd, buf, len, e); });
}

int svc_fclose(int fd, unsigned int* err) {
  waits();
  return reporting(err, [&](auto& e) { return files().close(fd, e); });
}

// lseek writes the same error into both words and skips the reporting helper, because that helper
// fills only one.
int svc_lseek(int fd, unsigned int offset, unsigned int origin, unsigned int* err,
              unsigned int* err2) {
  sim::FileError error = sim::FileError::None;
  // The unsigned offset is reinterpreted as signed: 0xFFFFFFF6 becomes -10, so origin 2 with it
  // asks for ten bytes before the end.
  int result = files().seek(fd, static_cast<int32_t>(offset), origin, error);
  if (err) *err = static_cast<unsigned int>(error);
  if (err2) *err2 = static_cast<unsigned int>(error);
  return result;
}

int svc_setfilesize(int fd, unsigned int size, unsigned int* err) {
  // The unsigned size widens to the int64_t of resize without a sign, so 0xFFFFFFFF arrives as
  // 4294967295.
  return reporting(err, [&](auto& e) { return files().resize(fd, size, e); });
}

int svc_truncate(int fd, int length, unsigned int* err) {
  // Unlike setfilesize, the length is signed and a negative value reaches resize unchanged.
  return reporting(err, [&](auto& e) { return files().resize(fd, length, e); });
}

int svc_unlink(const char* path, unsigned int* err) {
  return reporting(err, [&](auto& e) { return files().remove_file(path, e); });
}

int svc_mkdir(const char* path, unsigned int* err) {
  return reporting(err, [&](auto& e) { return files().make_folder(path, e); });
}

int svc_rmdir(const char* path, unsigned int* err) {
  return reporting(err, [&](auto& e) { return files().remove_folder(path, e); });
}

int svc_fmove(const char* src, const char* dst, unsigned int* err) {
  return reporting(err, [&](auto& e) { return files().move(src, dst, e); });
}

int svc_isdir(const char* path, unsigned int* err) {
  return reporting(err, [&](auto& e) { return files().is_folder(path, e); });
}

int svc_GetFileStats(const char* path, FSTATS* stat, unsigned int* err) {
  return reporting(err, [&](auto& e) {
    // A null stat buffer is rejected before any lookup, so the path is not even located.
    if (!stat) return sim::failed(e, sim::FileError::BadArgument);
    uint32_t size = 0;
    int result = files().size_of(path, size, e);
    // The record is written only on success: first field 0, then the 32-bit size, the rest
    // value-initialized.
    if (result == 0) *stat = FSTATS{0, size, {}};
    return result;
  });
}

int svc_GetFileAttrib(const char* path, unsigned char* attrib, unsigned int* err) {
  return reporting(err, [&](auto& e) {
    if (!attrib) return sim::failed(e, sim::FileError::BadArgument);
    uint8_t value = 0;
    int result = files().attributes(path, value, e);
    // The caller's byte is written only on success, so a failed lookup leaves it unchanged.
    if (result == 0) *attrib = value;
    return result;
  });
}

int svc_SetFileAttrib(const char* path, unsigned char attrib, unsigned int* err) {
  return reporting(err, [&](auto& e) { return files().set_attributes(path, attrib, e); });
}

int svc_GetFreeFlexSpace(int disk, unsigned int* err) {
  return reporting(err, [&](auto& e) { return static_cast<int>(files().free_space(disk, e)); });
}

int svc_GetTotalFlexSpace(int disk, unsigned int* err) {
  return reporting(err, [&](auto& e) { return static_cast<int>(files().total_space(disk, e)); });
}

int svc_FindFirstFile(DIR_ENTRY* de, const char* mask, unsigned int* err) {
  // The caller is recorded as the owner, so the search can be dropped when that image is released.
  return reporting(err, [&](auto& e) { return files().find_first(de, mask, caller(), e); });
}

int svc_FindNextFile(DIR_ENTRY* de, unsigned int* err) {
  // No owner is needed here: the record's address alone identifies the search.
  return reporting(err, [&](auto& e) { return files().find_next(de, e); });
}

int svc_FindClose(DIR_ENTRY* de, unsigned int* err) {
  return reporting(err, [&](auto& e) { return files().find_close(de, e); });
}

}  // extern "C"
