// The RAR 1.5 decoder: its fixed codes against the published values, and hand-worked streams.
#include "../fixed_codes15.h"
#include "unrollo_fixture.h"

namespace {

using namespace unrollo_test;

struct FixedCodeCase {
  const char* name;
  const FixedCode& code;
  unsigned start_bits;
  std::vector<uint16_t> limits;
  std::vector<uint8_t> bases;
};

// A single wrong entry breaks decoding only on the inputs that reach it, so every value is
// compared with the format's published tables.
TEST(UnrolloFixedCodes15, MatchTheFormatsTables) {
  const FixedCodeCase cases[] = {
      {"LenCode1", LenCode1, 2,
       {0x8000, 0xA000, 0xC000, 0xD000, 0xE000, 0xEA00, 0xEE00, 0xF000, 0xF200, 0xF200, 0xFFFF},
       {0, 0, 0, 2, 3, 5, 7, 11, 16, 20, 24, 32, 32}},
      {"LenCode2", LenCode2, 3,
       {0xA000, 0xC000, 0xD000, 0xE000, 0xEA00, 0xEE00, 0xF000, 0xF200, 0xF240, 0xFFFF},
       {0, 0, 0, 0, 5, 7, 9, 13, 18, 22, 26, 34, 36}},
      {"PlaceCode0", PlaceCode0, 4,
       {0x8000, 0xC000, 0xE000, 0xF200, 0xF200, 0xF200, 0xF200, 0xF200, 0xFFFF},
       {0, 0, 0, 0, 0, 8, 16, 24, 33, 33, 33, 33, 33}},
      {"PlaceCode1", PlaceCode1, 5,
       {0x2000, 0xC000, 0xE000, 0xF000, 0xF200, 0xF200, 0xF7E0, 0xFFFF},
       {0, 0, 0, 0, 0, 0, 4, 44, 60, 76, 80, 80, 127}},
      {"PlaceCode2", PlaceCode2, 5,
       {0x1000, 0x2400, 0x8000, 0xC000, 0xFA00, 0xFFFF, 0xFFFF, 0xFFFF},
       {0, 0, 0, 0, 0, 0, 2, 7, 53, 117, 233, 0, 0}},
      {"PlaceCode3", PlaceCode3, 6,
       {0x0800, 0x2400, 0xEE00, 0xFE80, 0xFFFF, 0xFFFF, 0xFFFF},
       {0, 0, 0, 0, 0, 0, 0, 2, 16, 218, 251, 0, 0}},
      {"PlaceCode4", PlaceCode4, 8,
       {0xFF00, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}},
  };
  for (const FixedCodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.code.start_bits, c.start_bits);
    EXPECT_EQ(std::vector<uint16_t>(c.code.limits, c.code.limits + c.limits.size()), c.limits);
    EXPECT_EQ(std::vector<uint8_t>(c.code.bases, c.code.bases + 13), c.bases);
  }
  auto row = [](const uint8_t* t) { return std::vector<int>(t, t + SHORT_CODES); };
  EXPECT_EQ(row(ShortBits1), (std::vector<int>{1, 3, 4, 4, 5, 6, 7, 8, 8, 4, 4, 5, 6, 6, 4}));
  EXPECT_EQ(row(ShortCodes1), (std::vector<int>{0x00, 0xA0, 0xD0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF, 0xC0, 0x80,
                                                0x90, 0x98, 0x9C, 0xB0}));
  EXPECT_EQ(row(ShortBits2), (std::vector<int>{2, 3, 3, 3, 4, 4, 5, 6, 6, 4, 4, 5, 6, 6, 4}));
  EXPECT_EQ(row(ShortCodes2), (std::vector<int>{0x00, 0x40, 0x60, 0xA0, 0xD0, 0xE0, 0xF0, 0xF8, 0xFC, 0xC0, 0x80,
                                                0x90, 0x98, 0x9C, 0xB0}));
}

// Bits given as text ('0', '1'; anything else is skipped for readability), zero-padded.
Bytes bits(const std::string& text) {
  Bytes out;
  int n = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.push_back(0);
    if (c == '1') out.back() |= uint8_t(0x80 >> (n % 8));
    ++n;
  }
  out.resize(out.size() + 32, 0);
  return out;
}

class UnrolloDecoder15 : public UnrolloTest {
 protected:
  std::string decode(const Bytes& stream, const std::string& expected) {
    rarpack::FileBlock b = packed("t.bin", bytes(expected), stream);
    b.unp_ver = 15;
    extract(archive_of({b}));
    return out("t.bin");
  }
};

// The first 24 literals of a fresh entry, all byte 0 from place 0 (see below), after which
// literal-only mode holds.
std::string TwentyFourZeroLiterals() {
  std::string literal0x8 = "00000 00000 00000 00000 00000 00000 00000 00000 ";
  return "00001 " + literal0x8 + "00000 " + literal0x8 + "00000 " + literal0x8;
}

// A fresh entry: the flag ordering holds 0xFF at place 1 (code 00001), and literals take the
// 5-bit place code while the average place is between 0xE00 and 0x3600; place 0 (00000) keeps
// byte 0 there, each use only raising its counter. Eight literals per flag byte; once 16
// literals have passed and no flag bit is pending (the 24th literal), only literals follow, whose
// place code is one higher, 00000 being the escape.
TEST_F(UnrolloDecoder15, LiteralOnlyModeIsEnteredAndLeftAsWritten) {
  std::string stream = TwentyFourZeroLiterals();
  std::string expected(24, '\0');
  stream += "00010 ";  // place 2 - 1: byte 1, untouched since the start
  expected += '\1';
  stream += "00000 0 1 00000 00011 ";  // escape, a match of length 4 at distance 0 * 32 + 3
  expected += std::string("\0\0\1\0", 4);
  stream += "00000 1 ";  // escape, leave
  stream += "00000 00000 ";  // flag byte 0xFF again, then a literal from place 0
  expected += '\0';
  EXPECT_EQ(decode(bits(stream), expected), expected);
}


// Flag bytes by place: 0x80 at place 128 (code 110001011), 0x10 at place 240 (1111101111).
// Short code 10 (1000) with the longest length value toggles Buf60, after which short code 1 is
// 1010 instead of 101. Two repeats (code 9, 1100) in a row make the next short match a single
// bit, 1 repeating once more.
TEST_F(UnrolloDecoder15, Buf60AndRepeatedRepeatsChangeTheShortCodes) {
  std::string stream = "110001011 ";               // flags 1 00 00 00 0
  stream += "00011 ";                              // literal at place 3: byte 3
  stream += "1000 111111111111 ";                  // toggle, no output
  stream += "1010 00000 ";                         // code 1: length 3, distance 1 (place 0)
  stream += "1100 ";                               // a repeat
  stream += "1111101111 1100 ";                    // flags 0 00 1...; a second repeat
  stream += "1 ";                                  // the single-bit repeat
  stream += "00010 ";                              // literal at place 2: byte 2
  std::string expected = std::string(13, '\3') + '\2';
  EXPECT_EQ(decode(bits(stream), expected), expected);
}


// Byte 0 stays at place 0 of the literal ordering while its counter rises; the use that brings
// it to 0xA2 renumbers the ordering, which sends a literal at place 40 (counter 6) to place 32.
// Without the renumbering it goes to place 1. Literal-only mode shifts place codes by one:
// 00001 is place 0, 101101 place 40, 100101 place 32.
TEST_F(UnrolloDecoder15, TheLiteralOrderingIsRenumberedWhenACounterReaches0xA2) {
  const struct {
    int uses;
    char at32;  // the byte at place 32 after the literal at place 40
  } cases[] = {{161, 32}, {162, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uses);
    std::string stream = TwentyFourZeroLiterals();
    for (int i = 24; i < c.uses; ++i) stream += "00001 ";
    stream += "101101 100101 ";
    std::string expected = std::string(size_t(c.uses), '\0') + char(40) + c.at32;
    EXPECT_EQ(decode(bits(stream), expected), expected);
  }
}


// Flags 01 01 01 01 (0x55, place 171: 110110110) alternate long matches and literals while the
// two counters leapfrog. Each long match has length value 0 (code 1); its distance's high byte
// comes from the long-match ordering (place 64 by 111100111111, place 1 by 0001), its low bits
// from 7 more bits. Distance 0x2001 meets the first MaxDist3 and gains 1; distance 200 gains 8.
TEST_F(UnrolloDecoder15, LongMatchLengthsGrowWithTheirDistances) {
  std::string stream = "110110110 ";
  stream += "1 111100111111 0000001 ";  // length 3 + 1, distance 0x2000 + 1
  stream += "00011 ";                   // literal at place 3: byte 3
  stream += "1 0001 1001000 ";          // length 3 + 8, distance 128 + 72
  stream += "00000 ";                   // byte 3, moved to place 0
  std::string expected = std::string(4, '\0') + '\3' + std::string(11, '\0') + '\3';
  EXPECT_EQ(decode(bits(stream), expected), expected);
}

}  // namespace
