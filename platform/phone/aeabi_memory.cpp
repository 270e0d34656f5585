// The run-time ABI's memory helpers, which ARM compilers may call for block copies and clears,
// as thin calls of the firmware's services. GCC itself calls memcpy and memset by name, which
// are the service stubs.
#include <firmware.h>

extern "C" {

void __aeabi_memcpy(void* dst, const void* src, size_t n) { memcpy(dst, src, n); }
void __aeabi_memcpy4(void* dst, const void* src, size_t n) __attribute__((alias("__aeabi_memcpy")));
void __aeabi_memcpy8(void* dst, const void* src, size_t n) __attribute__((alias("__aeabi_memcpy")));

void __aeabi_memmove(void* dst, const void* src, size_t n) { memmove(dst, src, n); }
void __aeabi_memmove4(void* dst, const void* src, size_t n) __attribute__((alias("__aeabi_memmove")));
void __aeabi_memmove8(void* dst, const void* src, size_t n) __attribute__((alias("__aeabi_memmove")));

// The ABI's order is (destination, count, value), memset's (destination, value, count).
void __aeabi_memset(void* dst, size_t n, int c) { memset(dst, c, n); }
void __aeabi_memset4(void* dst, size_t n, int c) __attribute__((alias("__aeabi_memset")));
void __aeabi_memset8(void* dst, size_t n, int c) __attribute__((alias("__aeabi_memset")));

void __aeabi_memclr(void* dst, size_t n) { memset(dst, 0, n); }
void __aeabi_memclr4(void* dst, size_t n) __attribute__((alias("__aeabi_memclr")));
void __aeabi_memclr8(void* dst, size_t n) __attribute__((alias("__aeabi_memclr")));
}
