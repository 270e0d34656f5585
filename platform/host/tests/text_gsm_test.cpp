// Texts as the network carries them: GSM 7-bit packing with its escapes and USSD padding, UCS-2,
// and the data coding byte that says which (UnpackUSSDText).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "phone_fixture.h"
#include "svc.h"
#include "text/gsm.h"
#include "text/wide.h"

namespace {

using namespace sim;

std::string hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (char b : bytes) {
    std::snprintf(two, sizeof two, "%02X", unsigned(uint8_t(b)));
    out += two;
  }
  return out;
}

TEST(GsmText, PacksAsThePublishedExamplesAndPadsUssdWithCarriageReturns) {
  struct Case {
    std::u16string text;
    bool ussd;
    const char* packed;
    std::u16string read = text;  // what unpacking gives
  } cases[] = {
      {u"hellohello", false, "E8329BFD4697D9EC37"},  // the standard's own example: no padding needed
      {u"hellohello", true, "E8329BFD4697D9EC37"},
      // Seven characters leave seven bits: a CR, joined with the seventh character's top bit.
      {u"1234567", true, "31D98C56B3DD1A"},
      {u"abcdefg", true, "61F1985C369F1B"},
      {u"1234567", false, "31D98C56B3DD00"},
      // A text ending on an octet boundary with its own CR keeps it: a second CR follows (and is
      // read, which does no harm: CR CR means what CR means).
      {u"1234567\r", true, "31D98C56B3DD1A0D", u"1234567\r\r"},
      {u"", true, ""},
  };
  for (const Case& c : cases) {
    std::string packed = gsm::pack7(gsm::septets_of(c.text), c.ussd);
    EXPECT_EQ(hex(packed), c.packed) << std::string(c.text.begin(), c.text.end());
    if (c.ussd) {
      EXPECT_EQ(gsm::decode_ussd(gsm::kDcsGsm7, packed), c.read) << "the padding is dropped again";
    }
  }
}

TEST(GsmText, EveryCharacterOfTheAlphabetAndItsExtensionComesBack) {
  std::u16string all;
  for (int code = 0; code < 128; ++code)
    if (code != 0x1B) all += gsm::text_of_septets({uint8_t(code)});
  all += u"\f^{}\\[~]|\u20AC";
  for (size_t length = 1; length <= all.size(); length += 7) {
    std::u16string text = all.substr(0, length);
    EXPECT_EQ(gsm::decode_ussd(gsm::kDcsGsm7, gsm::encode_ussd(text, false)), text) << length;
  }
  EXPECT_EQ(gsm::septets_of(u"\u20AC"), (std::vector<uint8_t>{0x1B, 0x65}));
  EXPECT_EQ(gsm::septets_of(u"\u0416"), (std::vector<uint8_t>{'?'})) << "what the alphabet lacks";
  // An escape before a code the extension lacks reads as that code's own character.
  EXPECT_EQ(gsm::text_of_septets({0x1B, 'A', 0x1B}), u"A");
}

TEST(GsmText, TheCodingByteChoosesTheAlphabet) {
  const std::string gsm7 = gsm::encode_ussd(u"Kredit 5", false);
  const std::string ucs2 = gsm::ucs2(u"Баланс 5");
  struct Case {
    int dcs;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {0x0F, gsm7, u"Kredit 5"},
      {0x00, gsm7, u"Kredit 5"},
      {0x2A, gsm7, u"Kredit 5"},
      {0x3F, gsm7, u"Kredit 5"},
      {0x80, gsm7, u"Kredit 5"},  // reserved: the default alphabet
      {0x10, gsm::encode_ussd(u"cs\rKredit 5", false), u"Kredit 5"},  // language and CR dropped
      {0x11, std::string("\x63\x39", 2) + ucs2, u"Баланс 5"},
      {0x48, ucs2, u"Баланс 5"},
      {0x40, gsm7, u"Kredit 5"},
      {0x44, "Cr\xE9" "dit", u"Cr\u00E9dit"},   // 8-bit data, as Latin-1
      {0xF4, "Cr\xE9" "dit", u"Cr\u00E9dit"},
      {0xF0, gsm7, u"Kredit 5"},
      {0x48, ucs2 + "\x00", u"Баланс 5"},  // an odd byte is dropped
      {0x68, ucs2, u""},                   // compressed
      {0x4C, ucs2, u""},                   // reserved alphabet
      {0x98, ucs2, u""},                   // with a user-data header
      {0xE0, ucs2, u""},                   // WAP
  };
  for (const Case& c : cases) EXPECT_EQ(gsm::decode_ussd(uint8_t(c.dcs), c.bytes), c.text) << std::hex << c.dcs;
}

class UnpackUssd : public phonetest::PhoneTest {};

TEST_F(UnpackUssd, FillsTheStringUpToItsCapacity) {
  boot();
  WSHDR* ws = svc_AllocWS(8);
  std::string bytes = gsm::encode_ussd(u"Zbyva 123,45 Kc", false);
  EXPECT_EQ(svc_UnpackUSSDText(ws, bytes.data(), int(bytes.size()), 0x0F, svc_malloc_adr(), svc_mfree_adr()), 8);
  EXPECT_EQ(ws_text(ws), u"Zbyva 12");
  EXPECT_EQ(svc_UnpackUSSDText(ws, bytes.data(), int(bytes.size()), 0x68, svc_malloc_adr(), svc_mfree_adr()), 0)
      << "undecodable: empty";
  EXPECT_EQ(ws_length(ws), 0);
  svc_FreeWS(ws);
}

}  // namespace
