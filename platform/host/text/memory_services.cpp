// The C library's memory functions, as the firmware offers them.
#include <cstring>

#include "svc.h"

extern "C" {

void* svc_memcpy(void* dst, const void* src, size_t n) { return std::memcpy(dst, src, n); }
void* svc_memmove(void* dst, const void* src, size_t n) { return std::memmove(dst, src, n); }
void* svc_memset(void* p, int c, size_t n) { return std::memset(p, c, n); }
int svc_memcmp(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n); }

// A count of zero or less clears nothing.
void svc_zeromem(void* p, int n) {
  if (n > 0) std::memset(p, 0, size_t(n));
}

}  // extern "C"
