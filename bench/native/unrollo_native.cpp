// Unrollo built natively, for the benchmark: unrollo_native DRIVES "PHONE PATH" runs the program
// on an archive as the phone would, its services working on the host's files (drive d is the
// folder DRIVES/d, names as they stand).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "unpack.h"

int unrollo_main(const char* exename, const char* fname);  // Unrollo's main, renamed for this build

namespace {

// The host folder holding one folder per drive, set from argv[1] before Unrollo runs; host_path
// builds every host path from it.
std::string drives;
// The procedure last handed to SUBPROC, called once after Unrollo's main returns.
void (*unload)(void);

// Takes the first character as the drive, skips the second, and turns backslashes into slashes:
// with drives "/d", "4:\ZBin\a.rar" becomes "/d/4" + "/ZBin/a.rar".
std::string host_path(const char* phone) {
  std::string path = drives + "/" + phone[0];
  for (const char* p = phone + 2; *p; ++p) path += *p == '\\' ? '/' : *p;
  return path;
}

}  // namespace

namespace fw {

// Only the two low bits of flags are checked; any mode other than read-only opens for writing,
// creating or truncating the file. The host descriptor serves as the handle, and the error
// out-parameter is left untouched.
int fopen(const char* path, unsigned int flags, unsigned int, unsigned int*) {
  int mode = (flags & 3) == A_ReadOnly ? O_RDONLY : O_RDWR | O_CREAT | O_TRUNC;
  return ::open(host_path(path).c_str(), mode, 0644);
}
int fread(int fd, void* buf, int len, unsigned int*) { return int(::read(fd, buf, size_t(len))); }
int fwrite(int fd, const void* buf, int len, unsigned int*) { return int(::write(fd, buf, size_t(len))); }
int fclose(int fd, unsigned int*) { return ::close(fd); }
// The origin goes to the host's lseek unchanged.
int lseek(int fd, unsigned int offset, unsigned int origin, unsigned int*, unsigned int*) {
  return int(::lseek(fd, off_t(offset), int(origin)));
}
int mkdir(const char* path, unsigned int*) { return ::mkdir(host_path(path).c_str(), 0755); }
int unlink(const char* path, unsigned int*) { return ::unlink(host_path(path).c_str()); }
// Reports the largest positive int as free space, so any check of free space passes.
int GetFreeFlexSpace(int, unsigned int*) { return 0x7FFFFFFF; }
void* malloc(size_t size) { return std::malloc(size); }
void mfree(void* p) { std::free(p); }
void* memcpy(void* dst, const void* src, size_t n) { return std::memcpy(dst, src, n); }
void* memset(void* p, int c, size_t n) { return std::memset(p, c, n); }
char* strcpy(char* dst, const char* src) { return std::strcpy(dst, src); }
size_t strlen(const char* s) { return std::strlen(s); }
int sprintf(char* buf, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = std::vsprintf(buf, fmt, args);
  va_end(args);
  return n;
}
int ShowMSG(int, const char* text) { return std::printf("MSG %s\n", text); }
// Does not run the procedure: it is kept and called by main after Unrollo returns, and any further
// arguments are ignored.
void SUBPROC(void* proc, ...) { unload = reinterpret_cast<void (*)(void)>(proc); }

}  // namespace fw

// Frees the unpacker's state through UnpackFree.
void ElfKiller(void) { UnpackFree(); }

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: unrollo_native DRIVES \"PHONE PATH\"\n");
    return 2;
  }
  drives = argv[1];
  // The program name is given as a path on the phone's drive 0.
  unrollo_main("0:\\ZBin\\Unrollo.elf", argv[2]);
  if (unload) unload();
  return 0;
}
