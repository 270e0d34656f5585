// What the phone tells of itself and keeps at fixed addresses: the identity area, Get_Phone_Info,
// the EEPROM blocks, the service table, the frame buffer; the colour scheme, the pictograms in
// texts, the bound on the interface task's work, and the items of an input dialog.
#include <firmware/constants.h>

#include <cstring>
#include <string>

#include "flash/flash.h"
#include "flash/identity.h"
#include "images/builtin_pictures.h"
#include "screen/frame_buffer.h"
#include "screen/palette.h"
#include "screen_fixture.h"
#include "tasks/tasks.h"

namespace {

using namespace screentest;

class PhoneIdentity : public ScreenTest {};

// Copies exactly size bytes from a fixed address, NUL bytes included.
std::string field(uintptr_t address, size_t size) { return std::string(reinterpret_cast<const char*>(address), size); }

TEST_F(PhoneIdentity, TheIdentityAreaHoldsItsFieldsWhole) {
  std::string imei = field(sim::flash::kImei, sim::flash::kImeiSize);
  ASSERT_EQ(imei.size(), 16u);
  // The field holds 15 digits and a terminating NUL.
  EXPECT_EQ(imei[15], '\0');
  // The mod-10 check: from the right, every second digit doubled (less 9 past 9), the sum ends in 0.
  int sum = 0;
  // i counts from the rightmost digit. With i odd, 7 becomes 14 - 9 = 5.
  for (int i = 0; i < 15; ++i) {
    char c = imei[size_t(14 - i)];
    ASSERT_TRUE(c >= '0' && c <= '9') << imei;
    int d = c - '0';
    if (i % 2 == 1) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
  }
  EXPECT_EQ(sum % 10, 0) << imei;
  std::string code = field(sim::flash::kHardwareCode, sim::flash::kHardwareCodeSize);
  // The hardware code fills all of its field, with no terminator.
  EXPECT_EQ(code.find('\0'), std::string::npos) << "the 5-byte text fills its field";
  // The build date and time also fill their fields completely.
  for (uintptr_t text : {sim::flash::kBuildDate, sim::flash::kBuildTime})
    EXPECT_EQ(field(text, sim::flash::kBuildTextSize).find('\0'), std::string::npos);
  // The core version, by contrast, ends with a NUL inside its field.
  EXPECT_NE(field(sim::flash::kCoreVersion, sim::flash::kCoreVersionSize).find('\0'), std::string::npos);
}

TEST_F(PhoneIdentity, PhoneInfoByNumber) {
  struct Case {
    int n;
    bool empty;
  } const cases[] = {{7, false}, {9, false}, {10, false}, {11, false}, {0, true}, {8, true}, {12, true}, {-1, true}};
  for (const Case& c : cases) {
    const char* text = svc_Get_Phone_Info(c.n);
    ASSERT_NE(text, nullptr) << c.n;
    EXPECT_EQ(text[0] == 0, c.empty) << c.n;
  }
}

TEST_F(PhoneIdentity, EepromBlocksLieAtFixedAddressesApart) {
  // Blocks 4999 and 5000 both lie inside the flash at different addresses; each other number tried
  // gives null.
  char* full = static_cast<char*>(svc_GetEELiteBlockAddress(4999));
  char* light = static_cast<char*>(svc_GetEELiteBlockAddress(5000));
  ASSERT_NE(full, nullptr);
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(sim::flash::inside(full) && sim::flash::inside(light));
  EXPECT_NE(full, light);
  for (short none : {short(0), short(4998), short(-1), short(-5000), short(32767)})
    EXPECT_EQ(svc_GetEELiteBlockAddress(none), nullptr) << none;
}

TEST_F(PhoneIdentity, TheServiceTableNamesWhatThePhoneProvides) {
  // The service table is an array of 32-bit words at a fixed flash address.
  auto* table = reinterpret_cast<const uint32_t*>(sim::flash::kServiceTable);
  // Each service may be provided under its number or under 0x8000 plus it. Its word points to its
  // own slot of kServiceCodeSize bytes in the service code area.
  for (unsigned n : {0x006u, 0x14Cu, 0x1D5u, 0xCAu /* RamNet's address form */}) {
    EXPECT_TRUE(sim::Phone::provides(n) || sim::Phone::provides(0x8000 + n)) << n;
    EXPECT_EQ(table[n], sim::flash::kServiceCode + n * sim::flash::kServiceCodeSize) << n;
  }
  // Each word whose service is provided under neither form holds 0.
  for (unsigned n = 0; n < sim::flash::kServiceTableWords; ++n)
    if (!sim::Phone::provides(n) && !sim::Phone::provides(0x8000 + n)) {
      EXPECT_EQ(table[n], 0u) << n;
    }
}

TEST_F(PhoneIdentity, TheFrameBufferIsAtItsFixedAddress) {
  EXPECT_EQ(reinterpret_cast<uintptr_t>(svc_RamScreenBuffer()), sim::kFrameBuffer);
  svc_SetPixel(3, 2, Colour(kRed));
  // The buffer is row-major RGB565, so pixel (3, 2) sits at index 2*width + 3.
  EXPECT_EQ(static_cast<uint16_t*>(svc_RamScreenBuffer())[2 * screen().width() + 3], px(kRed));
  sim::Screen other(10, 10);  // while this phone's screen holds it, another keeps its own
  EXPECT_NE(reinterpret_cast<uintptr_t>(other.buffer()), sim::kFrameBuffer);
}

TEST_F(PhoneIdentity, TheColourSchemeIsOpaqueBesideTheMainTable) {
  // Each colour of the scheme has 100 in its fourth byte; entries 100 and 101 differ in their
  // first three.
  for (int i = sim::kSchemeFirst; i <= sim::kSchemeLast; ++i) EXPECT_EQ(svc_GetPaletteAdrByColorIndex(i)[3], 100) << i;
  EXPECT_NE(std::memcmp(svc_GetPaletteAdrByColorIndex(100), svc_GetPaletteAdrByColorIndex(101), 3), 0);
  // The indices tried outside the scheme give 0 in the fourth byte.
  for (int i : {24, 99, 160, -1}) EXPECT_EQ(svc_GetPaletteAdrByColorIndex(i)[3], 0) << i;
}

TEST_F(PhoneIdentity, PictogramsDrawAsTheirPicturesInTheLine) {
  const char16_t pictograms[] = {0xE1BD, 0xE175, 0xE176, 0xE177, 0xE411, 0xE413, 0xE44C, 0xE44E};
  for (char16_t c : pictograms) {
    // A number below 0x10000 means the character has a picture; 0x10000 means it has none.
    int number = svc_GetPicNByUnicodeSymbol(c);
    ASSERT_LT(number, 0x10000) << int(c);
    int w = svc_GetImgWidth(number);
    ASSERT_GT(w, 0);
    // A pictogram takes its picture's width plus one pixel.
    EXPECT_EQ(svc_GetSymbolWidth(c, 7), w + 1);
    clear();
    svc_DrawString(wide(std::u16string(u"a") + c + u"b"), 0, 0, 131, 20, 7, 0, Colour(kBlack), Colour(kWhite));
    // After the letter a (6 pixels), centred on the 12-pixel line; the b after it.
    const sim::Picture& pic = *sim::builtin_picture(number);
    // A picture 8 pixels high would start at row (12 - 8) / 2 = 2.
    int top = (12 - pic.height) / 2;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (pic.at(x, y) != IMG_RGB565_CLEAR) {
          // Clear pixels show the background, so only the others are compared.
          ASSERT_EQ(screen().pixel(6 + x, top + y), pic.at(x, y)) << int(c);
        }
    // The b ends past the picture but within 6 pixels of the gap after it. With w = 10, x2 lies
    // between 16 and 23, both excluded.
    EXPECT_LT(ink().x2, 6 + w + 1 + 6);
    EXPECT_GT(ink().x2, 6 + w) << "the b follows";
  }
  for (int none : {0x41, 0xE100, 0xE000, 0x10000}) EXPECT_EQ(svc_GetPicNByUnicodeSymbol(none), 0x10000) << none;
}

}  // namespace
