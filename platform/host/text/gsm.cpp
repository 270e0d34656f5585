/*
 * Converts between UTF-16 text and the bytes of a USSD string. Encoding maps each character to a
 * septet of the default alphabet or an escape-prefixed extension pair, then either packs the
 * septets seven bits apiece into octets or writes UCS-2 big-endian. Decoding picks an alphabet
 * from the data coding scheme byte in decode_ussd and goes the other way, through unpack7 and
 * text_of_septets or by reading UCS-2 or one byte per character. pack7 and from_gsm7 share a rule
 * about a trailing CR that fills the spare bits of the last octet.
 */
#include "text/gsm.h"

#include <algorithm>
#include <array>

namespace sim::gsm {

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kCR = 0x0D;

// The default alphabet (6.2.1) by code.
constexpr std::array<char16_t, 128> kDefault = {
    u'@',    u'\u00A3', u'$',     u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n',   u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',
    u'\u0394', u'_',     u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u'\u00A0', u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',    u'!',      u'"',     u'#',      u'\u00A4', u'%',      u'&',      u'\'',
    u'(',    u')',      u'*',     u'+',      u',',      u'-',      u'.',      u'/',
    u'0',    u'1',      u'2',     u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',    u'9',      u':',     u';',      u'<',      u'=',      u'>',      u'?',
    u'\u00A1', u'A',    u'B',     u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',    u'I',      u'J',     u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',    u'Q',      u'R',     u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',    u'Y',      u'Z',     u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a',    u'b',     u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',    u'i',      u'j',     u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',    u'q',      u'r',     u's',      u't',      u'u',      u'v',      u'w',
    u'x',    u'y',      u'z',     u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

struct Extension {
  uint8_t code;
  char16_t character;
};
// The extension table (6.2.1.1): what follows an escape.
constexpr Extension kExtension[] = {
    {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'\u20AC'},
};

}  // namespace

// The default table is searched before the extension table, lowest code first, so a character
// found in both takes one septet. A character found in neither becomes the septet for '?'.
std::vector<uint8_t> septets_of(std::u16string_view text) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    bool found = false;
    // The escape's own place (shown as a space) is not a character to pack.
    for (uint8_t code = 0; code < 128 && !found; ++code)
      if (kDefault[code] == c && code != kEscape) {
        out.push_back(code);
        found = true;
      }
    for (const Extension& e : kExtension)
      if (!found && e.character == c) {
        out.push_back(kEscape);
        out.push_back(e.code);
        found = true;
      }
    if (!found) out.push_back('?');
  }
  return out;
}

// The top bit of each septet is masked off. An escape followed by a code missing from the
// extension table yields that code's default character, and an escape at the very end is dropped.
std::u16string text_of_septets(const std::vector<uint8_t>& septets) {
  std::u16string out;
  for (size_t i = 0; i < septets.size(); ++i) {
    uint8_t code = septets[i] & 0x7F;
    if (code != kEscape) {
      out += kDefault[code];
      continue;
    }
    if (++i == septets.size()) break;
    uint8_t next = septets[i] & 0x7F;
    char16_t c = kDefault[next];
    for (const Extension& e : kExtension)
      if (e.code == next) c = e.character;
    out += c;
  }
  return out;
}

std::string pack7(std::vector<uint8_t> septets, bool ussd) {
  if (ussd) {
    // A real trailing CR at a nonzero multiple of 8 septets would be taken by from_gsm7 for
    // filler. One more CR is appended so that the real one is not removed.
    if (septets.size() % 8 == 0 && !septets.empty() && septets.back() == kCR) septets.push_back(kCR);
    // With 7 septets over, the last octet has 7 spare bits that would unpack as septet 0. A CR
    // fills them instead, so 7 septets become 8 and still take 7 octets.
    if (septets.size() % 8 == 7) septets.push_back(kCR);
  }
  // The octet count is ceil(7n / 8): 8 septets take 7 octets, 3 take 3.
  std::string out((septets.size() * 7 + 7) / 8, '\0');
  for (size_t i = 0; i < septets.size(); ++i) {
    size_t bit = i * 7;
    // Septet i starts at bit 7i, and bits past its octet go to the next one: i = 1 puts its lowest
    // bit in bit 7 of octet 0 and its other six in octet 1.
    unsigned value = unsigned(septets[i] & 0x7F) << (bit % 8);
    out[bit / 8] = char(uint8_t(out[bit / 8]) | (value & 0xFF));
    if (value > 0xFF) out[bit / 8 + 1] = char(uint8_t(out[bit / 8 + 1]) | (value >> 8));
  }
  return out;
}

std::vector<uint8_t> unpack7(std::string_view octets, size_t count) {
  // The count is clamped to the septets the octets can hold, 8 for every 7 octets.
  count = std::min(count, octets.size() * 8 / 7);
  std::vector<uint8_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    size_t bit = i * 7;
    unsigned value = uint8_t(octets[bit / 8]);
    // The next octet is read only if present, so the last septet takes its missing high bits as
    // zero.
    if (bit / 8 + 1 < octets.size()) value |= unsigned(uint8_t(octets[bit / 8 + 1])) << 8;
    out[i] = uint8_t((value >> (bit % 8)) & 0x7F);
  }
  return out;
}

std::string ucs2(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    // High byte first.
    out += char(c >> 8);
    out += char(c & 0xFF);
  }
  return out;
}

std::string encode_ussd(std::u16string_view text, bool ucs2_coding) {
  return ucs2_coding ? ucs2(text) : pack7(septets_of(text), true);
}

namespace {

std::u16string from_gsm7(std::string_view bytes) {
  std::vector<uint8_t> septets = unpack7(bytes, bytes.size() * 8 / 7);
  // This removes exactly the filler pack7 adds: a CR ending a multiple of 7 octets.
  if (bytes.size() % 7 == 0 && !septets.empty() && septets.back() == kCR) septets.pop_back();
  return text_of_septets(septets);
}

std::u16string from_ucs2(std::string_view bytes) {
  std::u16string out;
  // An odd final byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) out += char16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1]));
  return out;
}

std::u16string from_latin1(std::string_view bytes) {
  std::u16string out;
  for (char b : bytes) out += char16_t(uint8_t(b));
  return out;
}

// Bits 3-2 of the general group and of the UDH group.
std::u16string by_alphabet(unsigned alphabet, std::string_view bytes) {
  // Alphabet 3 gives empty text.
  switch (alphabet) {
    case 0:
      return from_gsm7(bytes);
    case 1:
      return from_latin1(bytes);
    case 2:
      return from_ucs2(bytes);
    default:
      return {};
  }
}

}  // namespace

std::u16string decode_ussd(uint8_t dcs, std::string_view bytes) {
  switch (dcs >> 4) {
    case 0x1:
      if (dcs == 0x10) {
        std::u16string text = from_gsm7(bytes);
        // The first three decoded characters are dropped, and three or fewer give empty text.
        return text.size() > 3 ? text.substr(3) : std::u16string();
      }
      // The first two bytes are skipped before reading UCS-2.
      if (dcs == 0x11) return bytes.size() > 2 ? from_ucs2(bytes.substr(2)) : std::u16string();
      return from_gsm7(bytes);
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7:
      if (dcs & 0x20) return {};  // compressed
      // For example, 0x48 has bit 5 clear and (0x48 >> 2) & 3 = 2, so it is read as UCS-2.
      return by_alphabet((dcs >> 2) & 3, bytes);
    case 0x9:
    case 0xE:
      return {};
    case 0xF:
      // Only bit 2 counts here: 0xF4 gives 1, one byte per character, while 0xF0 gives GSM 7-bit.
      return by_alphabet((dcs >> 2) & 1, bytes);
    default:
      // Every other group, including 0x0, 0x2, 0x3 and 0x8, is read as GSM 7-bit.
      return from_gsm7(bytes);
  }
}

}  // namespace sim::gsm
