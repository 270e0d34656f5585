#include "names.h"

#define UNMAPPED '_'

// Code page 1251 from 0x80 to 0xBF (0x98 is unassigned); 0xC0-0xFF are U+0410-U+044F in order.
static const uint16_t Cp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
#define CP1251_CYRILLIC 0xC0
#define CYRILLIC_A 0x0410
#define CYRILLIC_YA 0x044F

static char ToCp1251(uint32_t c) {
  if (c < 0x80) return char(c);
  if (c >= CYRILLIC_A && c <= CYRILLIC_YA) return char(CP1251_CYRILLIC + (c - CYRILLIC_A));
  for (int i = 0; i < 64; ++i)
    if (Cp1251High[i] == c) return char(0x80 + i);
  return UNMAPPED;
}

// Collects characters into the output; a full output marks the name as too long.
struct NameOut {
  char* out;
  int room, length;
  bool overflow;
  int units;                // 16-bit units taken, pairs of surrogates counting two
  uint16_t high_surrogate;  // the first half of a character beyond 16 bits

  bool PutByte(char c) {
    if (length >= room) {
      overflow = true;
      return false;
    }
    out[length++] = c;
    return true;
  }
  bool Put(uint32_t c) { return PutByte(ToCp1251(c)); }
  // A UTF-16 unit: a pair of surrogates is one character.
  bool PutUnit(uint16_t unit) {
    ++units;
    if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate) {
      high_surrogate = 0;
      return true;  // its '_' went out with the first half
    }
    high_surrogate = unit >= 0xD800 && unit <= 0xDBFF ? unit : 0;
    return Put(unit);
  }
};

// The characters of a UTF-8 text, or false when it is not valid UTF-8 (overlong forms,
// surrogates and values beyond U+10FFFF included).
static bool DecodeUtf8(const uint8_t* s, int size, NameOut* name) {
  for (int i = 0; i < size;) {
    uint32_t c = s[i++];
    int more = 0;
    uint32_t min = 0;
    if (c >= 0xF0 && c <= 0xF4) {
      more = 3, min = 0x10000, c &= 0x07;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, min = 0x800, c &= 0x0F;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1, min = 0x80, c &= 0x1F;
    } else if (c >= 0x80) {
      return false;
    }
    if (i + more > size) return false;
    for (; more > 0; --more) {
      if ((s[i] & 0xC0) != 0x80) return false;
      c = c << 6 | (s[i++] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (name && !name->Put(c)) return true;
  }
  return true;
}

// The compact encoding after the zero byte: `high`, then flag bytes of four 2-bit operations
// (top bits first) on the bytes that follow. 0: a character below 256; 1: a low byte under
// `high`; 2: a whole character, low byte first; 3: a run of characters taken from the 8-bit
// name at the same positions, as they are or plus a correction under `high`.
static void DecodeCompact(const uint8_t* name8, int size8, const uint8_t* enc, int size, NameOut* name) {
  if (size < 1) return;
  int pos = 0;
  uint32_t high = uint32_t(enc[pos++]) << 8;
  unsigned flags = 0;
  int flag_bits = 0;
  for (;;) {
    if (flag_bits == 0) {
      if (pos >= size) return;
      flags = enc[pos++];
      flag_bits = 8;
    }
    flag_bits -= 2;
    unsigned op = (flags >> flag_bits) & 3;
    uint32_t c = 0;
    switch (op) {
      case 0:
        if (pos >= size) return;
        c = enc[pos++];
        break;
      case 1:
        if (pos >= size) return;
        c = high | enc[pos++];
        break;
      case 2:
        if (pos + 1 >= size) return;
        c = enc[pos] | uint32_t(enc[pos + 1]) << 8;
        pos += 2;
        break;
      case 3: {
        if (pos >= size) return;
        unsigned length = enc[pos++];
        bool corrected = length & 0x80;
        unsigned correction = 0;
        if (corrected) {
          if (pos >= size) return;
          correction = enc[pos++];
          length &= 0x7F;
        }
        for (length += 2; length > 0; --length) {
          int at = name->units;  // positions count the characters produced
          if (at >= size8) return;
          c = corrected ? (high | ((name8[at] + correction) & 0xFF)) : name8[at];
          if (c == 0 || !name->PutUnit(uint16_t(c))) return;
        }
        continue;
      }
    }
    if (c == 0 || !name->PutUnit(uint16_t(c))) return;
  }
}

bool DecodeName(const uint8_t* field, int size, bool unicode, bool utf8_host, char* out, int room) {
  NameOut name = {out, room, 0, false, 0, 0};
  int zero = 0;
  while (zero < size && field[zero]) ++zero;
  if (unicode && zero < size) {
    DecodeCompact(field, zero, field + zero + 1, size - zero - 1, &name);
  } else if ((unicode || utf8_host) && DecodeUtf8(field, zero, nullptr)) {
    DecodeUtf8(field, zero, &name);
  } else {
    for (int i = 0; i < zero && name.PutByte(char(field[i]));) ++i;
  }
  out[name.length] = 0;
  return !name.overflow;
}
