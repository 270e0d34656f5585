// The phone's flash window: entry points by name and by address, the picture table, faults of
// calls and writes where the phone keeps data, and absent services.
#include <cstring>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "flash/flash.h"
#include "images/builtin_pictures.h"
#include "phone_fixture.h"
#include "state/phone_state.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "text/wide.h"

namespace {

using Texts = std::vector<std::string>;
using Entry = int (*)(uint32_t, uint32_t, uint32_t, uint32_t);

class FlashTest : public phonetest::PhoneTest {
 protected:
  Entry entry(const char* name) { return reinterpret_cast<Entry>(svc_GetFunctionPointer(name)); }
  Texts logged(const std::string& word) { return phone().log().with(word); }
};

TEST_F(FlashTest, EntryPointsHaveFixedAddressesInTheWindowAndUnknownNamesNone) {
  boot();
  std::vector<uintptr_t> addresses;
  for (const char* name : {"ELSE_MUSIC_PLAY", "SHOW_TEXT", "KEY_LOCK", "CALL_LIST"}) {
    auto address = reinterpret_cast<uintptr_t>(svc_GetFunctionPointer(name));
    EXPECT_TRUE(address >= sim::flash::kBase && address < sim::flash::kEnd) << name;
    addresses.push_back(address);
  }
  EXPECT_EQ(svc_GetFunctionPointer("NO_SUCH_ENTRY"), nullptr);
  EXPECT_EQ(svc_GetFunctionPointer_adr(), reinterpret_cast<void*>(&svc_GetFunctionPointer));
  boot();  // another phone in the same process: the same addresses
  EXPECT_EQ(reinterpret_cast<uintptr_t>(svc_GetFunctionPointer("KEY_LOCK")), addresses[2]);
}

TEST_F(FlashTest, EntryPointsRunWhenCalledAndAreLogged) {
  boot();
  WSHDR* text = svc_AllocWS(20);
  svc_wsprintf(text, "%t", "Hello");
  EXPECT_EQ(entry("SHOW_TEXT")(reinterpret_cast<uintptr_t>(text), 0, 0, 0), 0);
  svc_FreeWS(text);
  EXPECT_EQ(entry("KEY_LOCK")(0, 0, 0, 0), 0);
  EXPECT_EQ(svc_IsUnlocked(), 0);
  // Run as a job, as a program runs one with SUBPROC.
  svc_SUBPROC(svc_GetFunctionPointer("ELSE_MUSIC_PLAY"), 0, 0);
  phone().run_until_idle();
  EXPECT_EQ(logged("FWCALL"), (Texts{"FWCALL SHOW_TEXT", "FWCALL KEY_LOCK", "FWCALL ELSE_MUSIC_PLAY"}));
  EXPECT_EQ(logged("MSG"), Texts{"MSG 1 Hello"});
  EXPECT_EQ(logged("SCREEN"), Texts{"SCREEN player"});
  EXPECT_EQ(texts().front(), "Media player");
}

// A program that calls where the phone keeps data faults with the address; the phone goes on.
TEST_F(FlashTest, ACallWhereNoEntryIsFaultsAndThePhoneGoesOn) {
  boot();
  expect_clean_ = false;
  ASSERT_TRUE(start("Probe", std::string("flash")));
  EXPECT_EQ(phone().faults(),
            Texts{"FAULT Probe: call into the phone's flash at 0xA0F00004, which is no entry point"});
  ASSERT_TRUE(start("Probe"));
  controls().key(RED_BUTTON);
  EXPECT_EQ(logged("END").back(), "END Probe");
}

TEST_F(FlashTest, WritesToTheWindowFaultAndReadsOfNothingGiveZeros) {
  boot();
  expect_clean_ = false;
  auto* entry_bytes = reinterpret_cast<uint32_t*>(sim::flash::kEntries);
  EXPECT_EQ(*reinterpret_cast<const volatile uint32_t*>(sim::flash::kBase + 0x1234), 0u);
  EXPECT_FALSE(phone().guarded([&] { *reinterpret_cast<volatile uint32_t*>(entry_bytes) = 1; }));
  EXPECT_EQ(phone().faults(), Texts{"FAULT write to the phone's flash at 0xA0F00000"});
}

// Picture n's entry: width at 2, height at 4, format at 10, the pixels' offset at 12.
TEST_F(FlashTest, ThePictureTableDescribesEveryBuiltInPicture) {
  boot();
  for (int n : sim::builtin_picture_numbers()) {
    const sim::Picture* pic = sim::builtin_picture(n);
    const auto* bytes = static_cast<const uint8_t*>(svc_GetPITaddr(n));
    ASSERT_NE(bytes, nullptr) << n;
    uint16_t w, h, format;
    uint32_t offset;
    std::memcpy(&w, bytes + 2, 2);
    std::memcpy(&h, bytes + 4, 2);
    std::memcpy(&format, bytes + 10, 2);
    std::memcpy(&offset, bytes + 12, 4);
    EXPECT_EQ(w, pic->width) << n;
    EXPECT_EQ(h, pic->height) << n;
    EXPECT_EQ(format, IMG_RGB565) << n;
    EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(sim::flash::kBase + offset), pic->pixels.data(),
                          pic->pixels.size() * 2),
              0)
        << n;
  }
  EXPECT_NE(svc_GetPITaddr(0), nullptr) << "picture 0";
  EXPECT_NE(svc_GetPITaddr(sim::PICTURE_CONFIRM), nullptr);
  for (int none : {1, 999, 0x10000, -1}) EXPECT_EQ(svc_GetPITaddr(none), nullptr) << none;
}

int a_hook(int, int) { return 0; }

// An absent service: its address form reads -1 and a call faults as a service the phone lacks.
TEST_F(FlashTest, AnAbsentServiceReadsMinusOneAndFaultsWhenCalled) {
  boot();
  expect_clean_ = false;
  EXPECT_NE(svc_AddKeybMsgHook_adr(), reinterpret_cast<void*>(-1));
  EXPECT_TRUE(controls().absent("AddKeybMsgHook"));
  EXPECT_FALSE(controls().absent("NoSuchService"));
  EXPECT_EQ(svc_AddKeybMsgHook_adr(), reinterpret_cast<void*>(-1));
  EXPECT_NE(svc_AddKeybMsgHook_end_adr(), reinterpret_cast<void*>(-1)) << "the others stay";
  auto add = reinterpret_cast<int (*)(int (*)(int, int))>(sim::Phone::service_table()[0x12B]);
  EXPECT_FALSE(phone().guarded([&] { add(a_hook); }));
  EXPECT_EQ(phone().faults(), Texts{"FAULT service 0x12B is not provided by the simulated phone"});
  boot();  // the next phone has it again
  EXPECT_NE(svc_AddKeybMsgHook_adr(), reinterpret_cast<void*>(-1));
}

}  // namespace
