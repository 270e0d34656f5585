// sprintf, snprintf and sscanf as the C library's, with the firmware's formatter (%t, %w, %C).
#include <cstring>
#include <string>

#include "svc.h"
#include "text/codepage.h"
#include "text/format.h"
#include "text/scan.h"
#include "variadic_services.h"

namespace {

std::string format_cp1251(const char* fmt, sim::ArgSource& args) {
  return sim::cp1251_from_utf16(sim::format_text(fmt, args));
}

}  // namespace

int svc_sprintf_args(char* buf, const char* fmt, sim::ArgSource& rest) {
  std::string text = format_cp1251(fmt, rest);
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return int(text.size());
}

// Writes at most n - 1 bytes and a NUL; returns the length the whole text would have.
int svc_snprintf_args(char* buf, size_t n, const char* fmt, sim::ArgSource& rest) {
  std::string text = format_cp1251(fmt, rest);
  if (n > 0) {
    size_t len = text.size() < n - 1 ? text.size() : n - 1;
    std::memcpy(buf, text.data(), len);
    buf[len] = '\0';
  }
  return int(text.size());
}

int svc_sscanf_args(const char* s, const char* fmt, sim::ArgSource& rest) { return sim::scan_text(s, fmt, rest); }

extern "C" {

int svc_sprintf(char* buf, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  sim::VaArgs rest(args);
  va_end(args);
  return svc_sprintf_args(buf, fmt, rest);
}

int svc_snprintf(char* buf, size_t n, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  sim::VaArgs rest(args);
  va_end(args);
  return svc_snprintf_args(buf, n, fmt, rest);
}

int svc_sscanf(const char* s, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  sim::VaArgs rest(args);
  va_end(args);
  return svc_sscanf_args(s, fmt, rest);
}

}  // extern "C"
