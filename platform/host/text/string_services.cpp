// The C library's 8-bit string functions, as the firmware offers them.
#include <cstring>

#include "svc.h"

extern "C" {

// Each service here passes straight to the C library, so its rules hold unchanged: every string
// must end in a NUL, and dst must hold the result with its NUL.
char* svc_strcat(char* dst, const char* src) { return std::strcat(dst, src); }
char* svc_strncat(char* dst, const char* src, size_t n) { return std::strncat(dst, src, n); }
char* svc_strcpy(char* dst, const char* src) { return std::strcpy(dst, src); }
// strncpy pads dst with NULs up to n and leaves it without a NUL when src has n or more
// characters.
char* svc_strncpy(char* dst, const char* src, size_t n) { return std::strncpy(dst, src, n); }
int svc_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
int svc_strncmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
size_t svc_strlen(const char* s) { return std::strlen(s); }
// The library gives back a pointer into s; the const is cast away to fit the firmware's signature.
char* svc_strchr(const char* s, int c) { return const_cast<char*>(std::strchr(s, c)); }
char* svc_strrchr(const char* s, int c) { return const_cast<char*>(std::strrchr(s, c)); }
char* svc_strpbrk(const char* s, const char* accept) { return const_cast<char*>(std::strpbrk(s, accept)); }
char* svc_strstr(const char* haystack, const char* needle) { return const_cast<char*>(std::strstr(haystack, needle)); }

}  // extern "C"
