// 8-bit text is code page 1251 on the phone; the host side speaks UTF-8 and UTF-16.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

// Every byte has a character of its own (0x98, unassigned, keeps U+0098), so 8-bit text survives
// a trip through UTF-16 unchanged.
char16_t cp1251_to_unicode(uint8_t c);
// '?' when the character has no place in code page 1251.
uint8_t unicode_to_cp1251(char16_t u);

std::u16string utf16_from_cp1251(std::string_view text);
std::string cp1251_from_utf16(std::u16string_view text);
// Surrogate pairs become one character; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);
// A malformed sequence (its longest valid start) becomes one U+FFFD; overlong forms and encoded
// surrogates are malformed. Characters beyond the BMP are dropped: the phone's text is UCS-2.
std::u16string utf16_from_utf8(std::string_view text);
std::string utf8_from_cp1251(std::string_view text);
std::string cp1251_from_utf8(std::string_view text);

// Lower case in code page 1251 (Latin and Cyrillic), as the phone's FAT compares names.
uint8_t cp1251_lower(uint8_t c);

}  // namespace sim
