/*
 * Converts text between the phone's code page 1251, UTF-16 and UTF-8, and lowers the case of code
 * page 1251 bytes. A 128-entry table gives the UTF-16 character of each byte from 0x80 up, and
 * bytes below 0x80 map to themselves. UTF-16 goes to UTF-8 through a surrogate-aware encoder and
 * comes back through a validating decoder. The code page 1251 to UTF-8 routes compose both steps
 * through UTF-16.
 */
#include "codepage.h"

namespace sim {

namespace {
// Code page 1251, bytes 0x80..0xFF (0x98 is unassigned and maps to itself).
const char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
}  // namespace

// A byte below 0x80 is its own character; 0x80..0xFF index the table at c - 0x80, so 0xC5 reads
// entry 0x45.
char16_t cp1251_to_unicode(uint8_t c) { return c < 0x80 ? char16_t(c) : kHigh[c - 0x80]; }

uint8_t unicode_to_cp1251(char16_t u) {
  if (u < 0x80) return uint8_t(u);
  // Bytes from 0xC0 up are found by offset rather than by search, e.g. U+0416 gives 0x0416 -
  // 0x0410 + 0xC0 = 0xC6.
  if (u >= 0x0410 && u <= 0x044F) return uint8_t(u - 0x0410 + 0xC0);
  // Only the first 64 entries, bytes 0x80..0xBF, are searched, and the first match wins.
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] == u) return uint8_t(0x80 + i);
  return '?';
}

// Always one UTF-16 unit per byte, so the lengths match.
std::u16string utf16_from_cp1251(std::string_view text) {
  std::u16string out;
  for (char c : text) out.push_back(cp1251_to_unicode(uint8_t(c)));
  return out;
}

// One byte per UTF-16 unit; a unit with no place in the code page becomes '?'.
std::string cp1251_from_utf16(std::u16string_view text) {
  std::string out;
  for (char16_t u : text) out.push_back(char(unicode_to_cp1251(u)));
  return out;
}

namespace {
// Writes 1 to 4 bytes by range, e.g. U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
// Callers here pass at most U+10FFFF.
void put_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Narrows the range of the second byte of a sequence, so that overlong forms, surrogates and
// values beyond U+10FFFF are malformed.
void narrow_second_byte(uint8_t lead, uint8_t& lo, uint8_t& hi) {
  // After E0 the next byte must be A0..BF, so E0 9F BF, an overlong 0x7FF, is refused.
  if (lead == 0xE0) lo = 0xA0;
  // ED A0 80, which would be U+D800, is refused.
  if (lead == 0xED) hi = 0x9F;
  // F0 8F BF BF, an overlong U+FFFF, is refused.
  if (lead == 0xF0) lo = 0x90;
  // F4 90 80 80, which would be 0x110000, is refused.
  if (lead == 0xF4) hi = 0x8F;
}
}  // namespace

std::string utf8_from_utf16(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four
      // bytes.
      put_utf8(out, 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      // A lone or reversed surrogate becomes U+FFFD and consumes only itself.
      put_utf8(out, 0xFFFD);
    } else {
      put_utf8(out, u);
    }
  }
  return out;
}

std::u16string utf16_from_utf8(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    uint8_t lead = uint8_t(text[i]);
    // The number of continuation bytes follows from the lead. Continuation bytes 80..BF, the
    // overlong leads C0 and C1, and F5..FF give -1, which becomes one U+FFFD each.
    int extra = lead < 0x80                    ? 0
                : lead >= 0xC2 && lead <= 0xDF ? 1
                : lead >= 0xE0 && lead <= 0xEF ? 2
                : lead >= 0xF0 && lead <= 0xF4 ? 3
                                               : -1;
    if (extra <= 0) {
      out.push_back(extra == 0 ? char16_t(lead) : u'\uFFFD');
      ++i;
      continue;
    }
    // A malformed sequence (its longest valid start) becomes one U+FFFD.
    uint32_t cp = lead & (0x3Fu >> extra);
    size_t used = 1;
    // used counts the lead plus the accepted continuation bytes. The loop stops at the end of the
    // text or at the first byte out of range, which is not consumed: E2 82 41 gives U+FFFD for E2
    // 82, then 'A'.
    for (; int(used) <= extra && i + used < text.size(); ++used) {
      uint8_t d = uint8_t(text[i + used]), lo = 0x80, hi = 0xBF;
      if (used == 1) narrow_second_byte(lead, lo, hi);
      if (d < lo || d > hi) break;
      cp = (cp << 6) | (d & 0x3F);
    }
    // A sequence cut short becomes U+FFFD. A complete one above U+FFFF falls through both branches
    // and is dropped.
    if (int(used) <= extra)
      out.push_back(u'\uFFFD');
    else if (cp < 0x10000)
      out.push_back(char16_t(cp));
    i += used;
  }
  return out;
}

std::string utf8_from_cp1251(std::string_view text) { return utf8_from_utf16(utf16_from_cp1251(text)); }
// Characters beyond the BMP vanish in the first step.
std::string cp1251_from_utf8(std::string_view text) { return cp1251_from_utf16(utf16_from_utf8(text)); }

// ASCII capitals and bytes 0xC0..0xDF move up by 32, and other capitals are paired through the
// switch. Everything else, lower case included, is returned unchanged.
uint8_t cp1251_lower(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return uint8_t(c + 32);
  if (c >= 0xC0 && c <= 0xDF) return uint8_t(c + 32);
  switch (c) {
    case 0xA8: return 0xB8;  // Ё
    case 0xAA: return 0xBA;  // Є
    case 0xAF: return 0xBF;  // Ї
    case 0xB2: return 0xB3;  // І
    case 0xBD: return 0xBE;  // Ѕ
    case 0xA5: return 0xB4;  // Ґ
    case 0xA1: return 0xA2;  // Ў
    case 0xA3: return 0xBC;  // Ј
    case 0x80: return 0x90;  // Ђ
    case 0x81: return 0x83;  // Ѓ
    case 0x8A: return 0x9A;  // Љ
    case 0x8C: return 0x9C;  // Њ
    case 0x8D: return 0x9D;  // Ќ
    case 0x8E: return 0x9E;  // Ћ
    case 0x8F: return 0x9F;  // Џ
    default: return c;
  }
}

}  // namespace sim
