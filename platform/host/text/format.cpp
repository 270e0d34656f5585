/*
 * Implements format_text: a Formatter walks a printf-style format once, copying literal runs and
 * turning each directive into UTF-16 output. parse reads flags, width, precision and length into a
 * Directive, taking any '*' values from the ArgSource before the converted value, so arguments are
 * consumed strictly in directive order. Numbers are printed by the host's snprintf from a rebuilt
 * directive, with lengths normalised to the phone's sizes, while characters and text are converted
 * to UTF-16 and padded here. Everything accumulates in out_, which run hands back once.
 */
#include "format.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <firmware/records.h>

#include "codepage.h"
#include "language_pack.h"
#include "wide.h"

namespace sim {

namespace {

struct Directive {
  std::string flags;
  int width = 0;
  int precision = -1;  // none
  std::string length;  // "", "hh", "h", "ll", "L"
  char conversion = 0;

  bool left() const { return flags.find('-') != std::string::npos; }
};

// The host's printf formats one number; `spec` is a complete directive for it.
template <class T>
std::string host_format(const std::string& spec, T value) {
  // The first call measures and the second writes. The buffer is given size + 1 so that snprintf's
  // NUL lands in std::string's terminator slot. An error or an empty result gives "".
  int n = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  std::snprintf(out.data(), out.size() + 1, spec.c_str(), value);
  return out;
}

int saturating_digits(const char*& p) {
  int value = 0;
  // Stops at the first non-digit, leaving p on it. Once the value passes (INT_MAX - 9) / 10 =
  // 214748363 the result is INT_MAX, and later digits are still skipped.
  for (; *p >= '0' && *p <= '9'; ++p) value = value > (INT_MAX - 9) / 10 ? INT_MAX : value * 10 + (*p - '0');
  return value;
}

class Formatter {
 public:
  explicit Formatter(ArgSource& args) : args_(args) {}
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  std::u16string run(const char* fmt) {
    for (const char* p = fmt; *p;) {
      if (*p != '%') {
        size_t run = std::strcspn(p, "%");
        put_bytes(std::string_view(p, run));
        p += run;
        continue;
      }
      const char* start = p;
      Directive d;
      // A lone '%' at the end parses to conversion 0, which the default case writes back as "%".
      p = parse(p + 1, d);
      convert(d, std::string_view(start, size_t(p - start)));
    }
    return std::move(out_);
  }

 private:
  // p points after '%'; returns the position after the directive.
  const char* parse(const char* p, Directive& d) {
    for (; *p && std::strchr("-+ #0", *p); ++p) d.flags.push_back(*p);
    if (*p == '*') {
      ++p;
      int w = args_.integer();
      if (w < 0) {
        d.flags.push_back('-');
        // A negative star width means left-justify. -INT_MIN would overflow, so it becomes
        // INT_MAX.
        w = w == INT_MIN ? INT_MAX : -w;
      }
      d.width = w;
    } else {
      d.width = saturating_digits(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        int prec = args_.integer();
        d.precision = prec < 0 ? -1 : prec;
      } else {
        d.precision = saturating_digits(p);
      }
    }
    // The two-letter modifiers come first, so "%hhd" does not stop at "h" and take the second 'h'
    // as the conversion.
    for (const char* m : {"hh", "ll", "h", "l", "L", "j", "z"}) {
      size_t n = std::strlen(m);
      if (std::strncmp(p, m, n) == 0) {
        d.length = m;
        p += n;
        break;
      }
    }
    // intmax_t is 64 bits; long and size_t are 32 bits, as int. (No "t" modifier: %t is text.)
    if (d.length == "j") d.length = "ll";
    if (d.length == "l" || d.length == "z") d.length.clear();
    // When the format ends after the modifiers, conversion stays 0 and p stays on the NUL, which
    // ends the loop in run.
    if (*p) d.conversion = *p++;
    return p;
  }

  // The host directive for a number: flags, width, precision, then `length` and `conversion`.
  std::string host_spec(const Directive& d, const std::string& length, char conversion) const {
    // For example, flags "-", width 5, precision 2, length "" and 'd' give "%-5.2d", and width 0
    // is left out. h and hh never reach here, since the value is cut by a cast instead.
    std::string spec = "%" + d.flags;
    if (d.width) spec += std::to_string(d.width);
    if (d.precision >= 0) spec += "." + std::to_string(d.precision);
    return spec + length + conversion;
  }

  void convert(const Directive& d, std::string_view directive) {
    switch (d.conversion) {
      case 'd':
      case 'i':
        return put_bytes(signed_number(d));
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        return put_bytes(unsigned_number(d));
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        // %lf reads a double, because parse cleared the 'l'; only L reads long_real.
        return put_bytes(d.length == "L" ? host_format(host_spec(d, "L", d.conversion), args_.long_real())
                                         : host_format(host_spec(d, "", d.conversion), args_.real()));
      case 'p': {
        // Eight hex digits, as the phone shows an address.
        Directive hex;
        hex.flags = d.left() ? "-" : "";
        hex.width = d.width;
        // Precision 8 on %X zero-fills to at least eight digits, so 0x1234 prints 00001234. Flags
        // other than '-' are dropped.
        hex.precision = 8;
        return put_bytes(host_format(host_spec(hex, "", 'X'), args_.word()));
      }
      case 'c': {
        // A byte is a code page 1251 character; a wider value is the 16-bit character itself.
        auto v = uint32_t(args_.integer());
        // For example, 0x41 goes through the code page table, while 0x0416 is used as the
        // character itself.
        char16_t c = v > 0xFF ? char16_t(v) : cp1251_to_unicode(uint8_t(v));
        return put_padded(d, std::u16string_view(&c, 1));
      }
      case 'C': {
        // Only the low 16 bits are kept.
        char16_t c = char16_t(args_.integer());
        return put_padded(d, std::u16string_view(&c, 1));
      }
      case 's':
      case 't':
        return put_padded(d, narrow_text(d, args_.pointer<const char>()));
      case 'w':
        return put_padded(d, wide_text(d, args_.pointer<const WSHDR>()));
      case '%':
        // Width and flags are ignored: "%5%" prints a single '%'.
        return put_bytes("%");
      default:
        // Unknown or cut off: shown as written.
        return put_bytes(directive);
    }
  }

  std::string signed_number(const Directive& d) {
    if (d.length == "ll") return host_format(host_spec(d, "ll", d.conversion), static_cast<long long>(args_.dword()));
    int v = args_.integer();
    // For example, 0x1FF with hh becomes (signed char)0xFF = -1.
    if (d.length == "h") v = short(v);
    if (d.length == "hh") v = static_cast<signed char>(v);
    return host_format(host_spec(d, "", d.conversion), v);
  }

  std::string unsigned_number(const Directive& d) {
    if (d.length == "ll") return host_format(host_spec(d, "ll", d.conversion), static_cast<unsigned long long>(args_.dword()));
    unsigned v = args_.word();
    // For example, 0x1FFFF with h prints as 0xFFFF.
    if (d.length == "h") v = static_cast<unsigned short>(v);
    if (d.length == "hh") v = static_cast<unsigned char>(v);
    return host_format(host_spec(d, "", d.conversion), v);
  }

  std::u16string narrow_text(const Directive& d, const char* text) const {
    if (!text) return u"(null)";
    // A pointer value that is_language_pack_number accepts is never read as memory. Its text comes
    // from language_pack_text and is cut to the precision.
    if (is_language_pack_number(reinterpret_cast<uintptr_t>(text)))
      return cut(d, language_pack_text(unsigned(reinterpret_cast<uintptr_t>(text))));
    // The precision bounds what is read, so the text need not be terminated within it.
    size_t len = 0;
    while ((d.precision < 0 || len < size_t(d.precision)) && text[len]) ++len;
    return utf16_from_cp1251(std::string_view(text, len));
  }

  std::u16string wide_text(const Directive& d, const WSHDR* ws) const {
    if (!ws) return u"(null)";
    return cut(d, ws_text(ws));
  }

  static std::u16string cut(const Directive& d, std::u16string text) {
    // Precision counts UTF-16 units.
    if (d.precision >= 0 && text.size() > size_t(d.precision)) text.resize(size_t(d.precision));
    return text;
  }

  // Literal format bytes and host-printed numbers both pass through the code page 1251 table.
  void put_bytes(std::string_view bytes) { out_ += utf16_from_cp1251(bytes); }

  void put_padded(const Directive& d, std::u16string_view text) {
    // Padding is always spaces, whatever the '0' flag, and width counts UTF-16 units: width 5 with
    // "ab" puts three spaces first.
    size_t pad = size_t(d.width) > text.size() ? size_t(d.width) - text.size() : 0;
    if (!d.left()) out_.append(pad, u' ');
    out_ += text;
    if (d.left()) out_.append(pad, u' ');
  }

  ArgSource& args_;
  std::u16string out_;
};

}  // namespace

// Each call builds a fresh Formatter because run moves out_ away. args is left advanced past
// everything read.
std::u16string format_text(const char* fmt, ArgSource& args) { return Formatter(args).run(fmt); }

}  // namespace sim
