// Reading a picture file whole and choosing its decoder by the first bytes.
#include "frame/image.h"

char* ReadFile(const char* path, int* len) {
  unsigned int err;
  int f = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) return nullptr;
  // Seeking far past the end stops at the end, which gives the length.
  int size = lseek(f, 0x800000, 0, &err, &err);
  lseek(f, 0, 0, &err, &err);
  char* buf = size >= 0 ? static_cast<char*>(malloc(size_t(size) + 1)) : nullptr;
  if (buf) {
    if (fread(f, buf, size, &err) == size) {
      buf[size] = 0;
      *len = size;
    } else {
      mfree(buf);
      buf = nullptr;
    }
  }
  fclose(f, &err);
  return buf;
}

static bool starts_with(const char* buf, int len, const char* magic, int n) {
  if (len < n) return false;
  for (int i = 0; i < n; ++i)
    if (buf[i] != magic[i]) return false;
  return true;
}

int IsPNGSignature(const char* bytes) { return starts_with(bytes, 4, "\x89PNG", 4); }

int ImageLoadFromFile(const char* path) {
  int len;
  char* buf = ReadFile(path, &len);
  if (!buf) return 0;
  IMGHDR* img = nullptr;
  if (starts_with(buf, len, "BM", 2))
    img = _ReadBMP(buf, len);
  else if (len >= 4 && IsPNGSignature(buf))
    img = _ReadPNG(buf, len);
  else if (starts_with(buf, len, "Grap", 4))
    img = _ReadGPF(buf, len);
  else
    mfree(buf);
  return static_cast<int>(reinterpret_cast<intptr_t>(img));
}
