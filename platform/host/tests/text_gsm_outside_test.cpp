// The GSM texts against Debian's python3-gammu as a black box: our packing read by gammu from an
// SMS-DELIVER PDU, and gammu's packing of the same texts read by UnpackUSSDText.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "phone_fixture.h"
#include "svc.h"
#include "text/codepage.h"
#include "text/gsm.h"
#include "text/wide.h"

namespace {

using namespace sim;

std::string hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", unsigned(uint8_t(b)));
    out += two;
  }
  return out;
}

std::string unhex(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out += char(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

std::u16string utf16le(const std::string& bytes) {
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) out += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
  return out;
}

std::string oracle(const std::string& arguments) {
  std::string command = std::string(GAMMU_ORACLE) + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  std::array<char, 512> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The default alphabet in pieces of every length class, the extension table, and Cyrillic for UCS-2.
const std::u16string kTexts[] = {
    u"Zustatek: 123,45 Kc. Dekujeme!",
    u"@\u00A3$\u00A5\u00E8\u00E9\u00F9\u00EC\u00F2\u00C7\n\u00D8\u00F8\u00C5\u00E5\u0394_\u03A6\u0393\u039B\u03A9\u03A0"
    u"\u03A8\u03A3\u0398\u039E\u00C6\u00E6\u00DF\u00C9 !\"#\u00A4%&'()*+,-./",
    u"0123456789:;<=>?\u00A1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00D1\u00DC\u00A7\u00BF",
    u"abcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00F1\u00FC\u00E0",
    u"{Bonus} [5] \\ ~ ^ | \u20AC 10",
    u"1234567",
    u"abcdefgh",
};

class GsmOutside : public phonetest::PhoneTest {};

// Gammu's reader has two quirks of its own, allowed for here: it gives a GSM 7-bit text with an
// extension character followed by as many characters of garbage as there were escapes (it counts
// the septets as characters), and in UCS-2 it doubles a '~' and drops the last character for it.
TEST_F(GsmOutside, GammuReadsWhatWePack) {
  for (const std::u16string& text : kTexts) {
    std::vector<uint8_t> septets = gsm::septets_of(text);
    std::string ud = gsm::pack7(septets, false);
    std::u16string read = utf16le(unhex(oracle("deliver 0 " + std::to_string(septets.size()) + " " + hex(ud))));
    size_t escapes = septets.size() - text.size();
    EXPECT_EQ(read.substr(0, text.size()), text);
    EXPECT_EQ(read.size(), text.size() + escapes);
    if (text.find(u'~') != std::u16string::npos) continue;
    std::string ucs2 = gsm::ucs2(text);
    read = utf16le(unhex(oracle("deliver 8 " + std::to_string(ucs2.size()) + " " + hex(ucs2))));
    EXPECT_EQ(read, text) << "UCS-2";
  }
  std::string cyrillic = gsm::ucs2(u"Баланс: 12,34 грн. Ґ Є І Ї ё");
  EXPECT_EQ(utf16le(unhex(oracle("deliver 8 " + std::to_string(cyrillic.size()) + " " + hex(cyrillic)))),
            u"Баланс: 12,34 грн. Ґ Є І Ї ё");
}

TEST_F(GsmOutside, WeReadWhatGammuPacks) {
  boot();
  WSHDR* ws = svc_AllocWS(256);
  std::vector<std::pair<std::u16string, const char*>> cases;
  for (const std::u16string& text : kTexts) cases.emplace_back(text, "gsm7");
  cases.emplace_back(u"Баланс: 12,34 грн. Ґ Є І Ї ё", "ucs2");
  cases.emplace_back(u"Zustatek 5,00 K\u010D", "ucs2");
  for (const auto& [text, coding] : cases) {
    std::string answer = oracle(std::string("submit ") + coding + " " + hex(utf8_from_utf16(text)));
    std::istringstream fields(answer);
    int dcs = -1, udl = 0;
    std::string ud;
    fields >> dcs >> udl >> ud;
    std::string bytes = unhex(ud);
    // An SMS counts its septets and needs no padding; a USSD text has no count, so where SMS
    // packing leaves seven spare bits a USSD reader sees one '@' more (USSD pads them with a CR):
    // those texts are left to the own tests.
    if (std::string(coding) == "gsm7" && gsm::septets_of(text).size() % 8 == 7) continue;
    if (std::string(coding) == "gsm7") {
      EXPECT_EQ(bytes, gsm::pack7(gsm::septets_of(text), false)) << "the same packing";
    }
    // The general coding group is 00xx in an SMS and 01xx in a USSD text: the same alphabet bits.
    ASSERT_EQ(dcs & 0xF0, 0) << answer;
    svc_UnpackUSSDText(ws, bytes.data(), int(bytes.size()), 0x40 | (dcs & 0x0C), svc_malloc_adr(), svc_mfree_adr());
    EXPECT_EQ(utf8_from_utf16(ws_text(ws)), utf8_from_utf16(text)) << coding << ": " << answer;
  }
  svc_FreeWS(ws);
}

}  // namespace
