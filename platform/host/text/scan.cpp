#include "text/scan.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace sim {

namespace {

struct Directive {
  std::string text;    // as written, from '%' to its end
  bool suppressed = false;
  std::string length;  // "", "hh", "h", "l", "ll", "L", "j", "z", "t"
  char conversion = 0;
};

// p points at '%'; false when the format ends inside the directive.
bool parse(const char*& p, Directive& d) {
  const char* start = p++;
  if (*p == '*') {
    d.suppressed = true;
    ++p;
  }
  while (*p >= '0' && *p <= '9') ++p;
  for (const char* m : {"hh", "ll", "h", "l", "L", "j", "z", "t"}) {
    size_t n = std::strlen(m);
    if (std::strncmp(p, m, n) == 0) {
      d.length = m;
      p += n;
      break;
    }
  }
  if (!*p) return false;
  d.conversion = *p++;
  if (d.conversion == '[') {
    // A ']' right after the opening (or after '^') belongs to the set.
    if (*p == '^') ++p;
    if (*p == ']') ++p;
    while (*p && *p != ']') ++p;
    if (!*p) return false;
    ++p;
  }
  d.text.assign(start, size_t(p - start));
  return true;
}

bool is_real(char c) { return std::strchr("aAeEfFgG", c) != nullptr; }

void store_count(void* target, const std::string& length, int count) {
  if (length == "hh") *static_cast<signed char*>(target) = static_cast<signed char>(count);
  else if (length == "h") *static_cast<short*>(target) = short(count);
  else if (length == "ll" || length == "j") *static_cast<long long*>(target) = count;
  else *static_cast<int*>(target) = count;
}

}  // namespace

// Each directive is handed to the C library's sscanf together with the literal text before it
// and a trailing %n, which tells how far the input was consumed.
int scan_text(const char* input, const char* fmt, ArgSource& targets) {
  size_t pos = 0;
  int assigned = 0;
  bool converted = false;
  const char* p = fmt;
  while (*p) {
    const char* literal = p;
    while (*p && !(p[0] == '%' && p[1] != '%')) p += p[0] == '%' ? 2 : 1;
    if (!*p) break;  // text after the last directive assigns nothing
    std::string piece(literal, size_t(p - literal));
    Directive d;
    if (!parse(p, d)) break;

    int used = -1;
    if (d.conversion == 'n') {
      std::sscanf(input + pos, (piece + "%n").c_str(), &used);
      if (used < 0) break;
      pos += size_t(used);
      if (!d.suppressed) store_count(targets.pointer<void>(), d.length, int(pos));
      continue;
    }

    std::string once = piece + d.text + "%n";
    int r;
    if (d.suppressed) {
      r = std::sscanf(input + pos, once.c_str(), &used);
    } else if (d.length == "L" && is_real(d.conversion) && targets.long_double_is_double()) {
      auto* target = targets.pointer<double>();
      long double value = 0;
      r = std::sscanf(input + pos, once.c_str(), &value, &used);
      if (r == 1) *target = double(value);
    } else {
      r = std::sscanf(input + pos, once.c_str(), targets.pointer<void>(), &used);
    }
    if (r == EOF) return converted ? assigned : EOF;
    if (used < 0) break;
    pos += size_t(used);
    converted = true;
    if (!d.suppressed) ++assigned;
  }
  return assigned;
}

}  // namespace sim
