// Fuzz target over Unrollo's archive walk and decoders: the program runs on the input as its
// archive, over a file system in memory, with AddressSanitizer and UndefinedBehaviorSanitizer.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "unpack.h"

int unrollo_main(const char* exename, const char* fname);  // Unrollo's main, renamed for this build

namespace {

constexpr int kArchive = 1, kOutput = 2;
constexpr char kArchivePath[] = "0:\\f.rar";

const uint8_t* archive;
size_t archive_size, archive_pos;
bool output_open;
bool big_window_fails;
void (*unload)(void);

}  // namespace

namespace fw {

int fopen(const char* path, unsigned int flags, unsigned int, unsigned int*) {
  if ((flags & 3) == A_ReadOnly) return std::strcmp(path, kArchivePath) == 0 ? kArchive : -1;
  if (output_open) std::abort();  // one output at a time
  output_open = true;
  return kOutput;
}

int fread(int fd, void* buf, int len, unsigned int*) {
  if (fd != kArchive || len < 0) std::abort();
  size_t n = std::min(size_t(len), archive_size - archive_pos);
  std::memcpy(buf, archive + archive_pos, n);
  archive_pos += n;
  return int(n);
}

int fwrite(int fd, const void* buf, int len, unsigned int*) {
  if (fd != kOutput || !output_open || len < 0) std::abort();
  volatile uint8_t sink = 0;
  if (len) sink = static_cast<const uint8_t*>(buf)[0] ^ static_cast<const uint8_t*>(buf)[len - 1];
  (void)sink;
  return len;
}

int fclose(int fd, unsigned int*) {
  if (fd == kOutput) {
    if (!output_open) std::abort();
    output_open = false;
  }
  return 0;
}

int lseek(int fd, unsigned int offset, unsigned int origin, unsigned int*, unsigned int*) {
  if (fd != kArchive || origin != 0) std::abort();
  archive_pos = std::min(size_t(offset), archive_size);
  return int(archive_pos);
}

int mkdir(const char*, unsigned int*) { return 0; }
int unlink(const char*, unsigned int*) { return 0; }
int GetFreeFlexSpace(int, unsigned int*) { return 0x10000000; }

// The windows are kept from run to run: mapping megabytes anew each time would cost more than
// the run. Their ends are guarded all the same.
struct KeptBlock {
  size_t size;
  void* block;
  bool lent;
};
KeptBlock kept[] = {{WINDOW_BIG, nullptr, false}, {WINDOW_SMALL, nullptr, false}};

void* malloc(size_t size) {
  if (size == WINDOW_BIG && big_window_fails) return nullptr;
  for (KeptBlock& k : kept) {
    if (k.size != size || k.lent) continue;
    if (!k.block) k.block = std::malloc(size);
    k.lent = true;
    return k.block;
  }
  return std::malloc(size);
}

void mfree(void* p) {
  for (KeptBlock& k : kept)
    if (k.lent && k.block == p) {
      k.lent = false;
      return;
    }
  std::free(p);
}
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
int ShowMSG(int, const char* text) {
  if (std::strlen(text) > 200) std::abort();  // one short message
  return 0;
}

void SUBPROC(void* proc, ...) { unload = reinterpret_cast<void (*)(void)>(proc); }

}  // namespace fw

void ElfKiller(void) { UnpackFree(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  archive = data;
  archive_size = size;
  archive_pos = 0;
  output_open = false;
  big_window_fails = size % 8 != 0;  // the small window mostly: clearing it costs less
  unload = nullptr;
  unrollo_main("0:\\ZBin\\Unrollo.elf", kArchivePath);
  if (!unload || output_open) std::abort();
  unload();
  for (const KeptBlock& k : fw::kept)
    if (k.lent) std::abort();  // not given back
  return 0;
}
