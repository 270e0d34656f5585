// sprintf, snprintf and sscanf as the C library's, with the firmware's formatter (%t, %w, %C).
#include <cstdio>
#include <cstring>

#include "svc.h"
#include "text/codepage.h"
#include "text/format.h"

namespace {

std::string format_cp1251(const char* fmt, va_list args) { return sim::cp1251_from_utf16(sim::format_text(fmt, args)); }

}  // namespace

extern "C" {

int svc_sprintf(char* buf, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format_cp1251(fmt, args);
  va_end(args);
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return int(text.size());
}

// Writes at most n - 1 bytes and a NUL; returns the length the whole text would have.
int svc_snprintf(char* buf, size_t n, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = format_cp1251(fmt, args);
  va_end(args);
  if (n > 0) {
    size_t len = text.size() < n - 1 ? text.size() : n - 1;
    std::memcpy(buf, text.data(), len);
    buf[len] = '\0';
  }
  return int(text.size());
}

int svc_sscanf(const char* s, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = std::vsscanf(s, fmt, args);
  va_end(args);
  return n;
}

}  // extern "C"
