// Code page 1251, UTF-16 and UTF-8 conversions.
#include <gtest/gtest.h>

#include "text/codepage.h"

namespace {

// Each pair is checked in both directions, so the byte-to-character table and its inverse must
// agree. The sample covers ASCII, scattered entries in 0x80–0xBF, and both ends of the Cyrillic
// run 0xC0–0xFF.
TEST(TextCodepage, Cp1251MatchesPythonCodec) {
  // bytes([b]).decode('cp1251') in Python; 0x98 is unassigned there and keeps U+0098 here.
  const std::pair<uint8_t, char16_t> table[] = {
      {0x41, 0x0041}, {0x80, 0x0402}, {0x88, 0x20AC}, {0x96, 0x2013}, {0x98, 0x0098},
      {0xA0, 0x00A0}, {0xA5, 0x0490}, {0xA8, 0x0401}, {0xB4, 0x0491}, {0xB8, 0x0451},
      {0xB9, 0x2116}, {0xC0, 0x0410}, {0xDF, 0x042F}, {0xE0, 0x0430}, {0xFF, 0x044F},
  };
  for (auto [byte, unicode] : table) {
    // Streaming int(byte) makes a failure name the byte as a decimal number rather than as a raw
    // char.
    EXPECT_EQ(sim::cp1251_to_unicode(byte), unicode) << int(byte);
    EXPECT_EQ(sim::unicode_to_cp1251(unicode), byte) << int(byte);
  }
}

// All 256 byte values, the 0x98 gap and 0x00 included, must come back unchanged through UTF-16 and
// through UTF-8; one lost or altered byte fails the whole-string comparison.
TEST(TextCodepage, EveryByteSurvivesUtf16AndUtf8) {
  std::string all;
  // std::string keeps embedded NULs, so byte 0 really goes through both conversions.
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  EXPECT_EQ(sim::cp1251_from_utf16(sim::utf16_from_cp1251(all)), all);
  EXPECT_EQ(sim::cp1251_from_utf8(sim::utf8_from_cp1251(all)), all);
}

TEST(TextCodepage, CharactersOutsideCp1251BecomeQuestionMarks) {
  // é, ☺ and Greek Alpha have no cp1251 byte, so each becomes '?'. Cyrillic А (U+0410) still
  // becomes 0xC0, so one replacement does not stop the rest of the text.
  EXPECT_EQ(sim::cp1251_from_utf16(u"\u00E9\u263A\u0391\u0410"), "???\xC0");
}

TEST(TextCodepage, Utf16ToUtf8) {
  // 'Привет €☺'.encode('utf-8') in Python.
  EXPECT_EQ(sim::utf8_from_utf16(u"Привет €☺"),
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x82\xAC\xE2\x98\xBA");
  // U+1F600 is a surrogate pair in UTF-16 and must come out as one four-byte UTF-8 sequence, not
  // as two encoded surrogates.
  EXPECT_EQ(sim::utf8_from_utf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // A lone high surrogate gives one U+FFFD (EF BF BD), and the 'a' after it is still kept.
  EXPECT_EQ(sim::utf8_from_utf16(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(sim::utf8_from_utf16(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(TextCodepage, Utf8ToUtf16) {
  const std::pair<std::string, std::u16string> table[] = {
      {"\xD0\x9F\xD1\x80\xE2\x82\xAC", u"Пр€"},
      {"a\xF0\x9F\x98\x80z", u"az"},                         // beyond the BMP: dropped
      {"\xC3", u"\uFFFD"},                                   // cut at the end
      {"\xE2\x82" "A", u"\uFFFD" "A"},                       // cut short: one replacement
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                         // overlong
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},               // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},               // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},     // beyond U+10FFFF
      {"\x80" "b\xFF", u"\uFFFD" "b\uFFFD"},                 // stray bytes
  };
  // Failure output re-encodes the decoded result as UTF-8, so the actual text can be read next to
  // the input.
  for (const auto& [utf8, expected] : table)
    EXPECT_TRUE(sim::utf16_from_utf8(utf8) == expected) << sim::utf8_from_utf16(sim::utf16_from_utf8(utf8));
}

}  // namespace
