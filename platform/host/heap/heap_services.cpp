// The heap services on the phone's accounted heap: every block belongs to the image that asked.
#include <cstdint>
#include <cstring>

#include "phone.h"
#include "svc.h"

using sim::Phone;

extern "C" {

void* svc_malloc(size_t size) {
  Phone& phone = Phone::current();
  return phone.heap().alloc(size, phone.caller());
}

// Freeing the start of a loaded image is the program releasing itself.
void svc_mfree(void* p) {
  if (!p) return;
  Phone& phone = Phone::current();
  if (phone.request_release(p)) return;
  if (!phone.heap().release(p)) phone.fault("mfree of a pointer that is not a heap block");
}

void* svc_calloc(size_t n, size_t size) {
  if (size && n > SIZE_MAX / size) return nullptr;
  void* p = svc_malloc(n * size);
  if (p) std::memset(p, 0, n * size);
  return p;
}

// A failed resize keeps the old block; a size of zero frees it and gives null.
void* svc_realloc(void* p, size_t size) {
  if (!p) return svc_malloc(size);
  Phone& phone = Phone::current();
  if (!phone.heap().find(p)) phone.fault("realloc of a pointer that is not a heap block");
  if (size == 0) {
    phone.heap().release(p);
    return nullptr;
  }
  return phone.heap().resize(p, size);
}

// Programs call these two directly through the addresses.
void* svc_malloc_adr(void) { return reinterpret_cast<void*>(&svc_malloc); }
void* svc_mfree_adr(void) { return reinterpret_cast<void*>(&svc_mfree); }

}  // extern "C"
