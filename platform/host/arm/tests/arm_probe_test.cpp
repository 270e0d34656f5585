// The ARM path with a program: what crosses between ARM code and the phone comes out as on the
// host (these run on both builds and must agree), and what only ARM code can do wrong ends the
// call with a FAULT while the phone goes on.
#include <firmware/records.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "arm/arm_runtime.h"
#include "arm/arm_services.h"
#include "flash/entry_points.h"
#include "phone_fixture.h"
#include "service_numbers.h"
#include "svc.h"
#include "text/wide.h"

namespace {

using phonetest::PhoneTest;

// Fixture around PhoneTest. start boots a phone of one build and starts the probe, keeping its
// image. fn looks up the image's exported functions by name, and call runs one of them under the
// phone's guard.
class ArmProbeTest : public PhoneTest {
 protected:
  // Boots a phone of the build and starts the probe program, which stays loaded.
  void start(sim::Build build) {
    build_ = build;
    boot();
    ASSERT_TRUE(PhoneTest::start("ArmProbe"));
    // The probe is the last image the loader lists, the one just started.
    image_ = phone().loader().images().back().get();
  }

  template <class F>
  F* fn(const char* name) {
    // A missing export fails the test with its name but still returns a null pointer.
    void* f = phone().loader().symbol(*image_, name);
    EXPECT_NE(f, nullptr) << name;
    return reinterpret_cast<F*>(f);
  }

  // Calls a probe function under the phone's guard; false when the call faulted.
  template <class R, class... P, class... A>
  bool call(R& result, R (*f)(P...), A... args) {
    // guarded returns false when the call faulted. `result` is assigned only when phone().call
    // returns, so after a fault it keeps the value the caller set.
    return phone().guarded([&] { result = phone().call(f, args...); });
  }

  std::string last_fault() {
    auto faults = phone().faults();
    // An empty string when nothing faulted, rather than calling back() on an empty vector.
    return faults.empty() ? "" : faults.back();
  }

  const sim::Image* image_ = nullptr;
};

// Every test of this suite runs once per build, host and arm, and the same expectations must hold
// in both.
class Crossing : public ArmProbeTest, public ::testing::WithParamInterface<sim::Build> {
 protected:
  void SetUp() override { start(GetParam()); }
};

TEST_P(Crossing, CallsPlaceTheirArgumentsAsTheConventionSays) {
  long long got = 0;
  // b and f have nonzero high words, so a 64-bit argument in the wrong registers or with swapped
  // halves changes the sum. d = 2.5 adds long long(2.5 * 7) = 17.
  long long b = 0x100000002LL, f = -0x300000005LL;
  ASSERT_TRUE(call(got, fn<long long(int, long long, int, double, int, long long)>("probe_mix"), 1, b, 3, 2.5, 4, f));
  EXPECT_EQ(got, 1 + b * 3 + 3 * 5 + 17 + 4 * 11 + f * 13);
}

TEST_P(Crossing, VariadicServicesReadTheirArguments) {
  char text[128] = {};
  int len = 0;
  ASSERT_TRUE(call(len, fn<int(char*, int)>("probe_format"), text, int(sizeof text)));
  char expected[128];
  // The host's snprintf makes the expected text from the same values. The probe's last conversion
  // is matched by its argument's two bytes, written directly into this format.
  std::snprintf(expected, sizeof expected, "%d|%lld|%.3f|%s|%c|%u|%x|%5.1e|%lld|\xC0\xC1", -7, -5000000000LL, 3.14159,
                "txt", 'Z', 4000000000u, 0xBEEF, 1234.5, 42LL);
  EXPECT_STREQ(text, expected);
  EXPECT_EQ(len, int(std::strlen(expected)));

  // The WSHDRs come from the phone's own services. %w inserts inner's text, and 1LL << 40 prints
  // as 1099511627776.
  WSHDR* out = svc_AllocWS(64);
  WSHDR* inner = svc_AllocWS(8);
  sim::ws_assign(inner, u"Ω");
  ASSERT_TRUE(call(len, fn<int(WSHDR*, const WSHDR*)>("probe_wformat"), out, static_cast<const WSHDR*>(inner)));
  EXPECT_EQ(sim::utf8_of(out), "12 Ω 1099511627776 0.50");
  svc_FreeWS(out);
  svc_FreeWS(inner);

  int i = 0;
  long long ll = 0;
  double d = 0;
  char word[16] = {};
  int n = 0;
  // Four conversions in the probe's format, so n is 4. Its %15s stays within word[16].
  ASSERT_TRUE(call(n, fn<int(const char*, int*, long long*, double*, char*)>("probe_scan"), "-42 -5000000000 2.25 word", &i, &ll,
                   &d, word));
  EXPECT_EQ(n, 4);
  EXPECT_EQ(i, -42);
  EXPECT_EQ(ll, -5000000000LL);
  EXPECT_EQ(d, 2.25);
  EXPECT_STREQ(word, "word");
}

// The decoder calls back into the program for its memory and its bytes, and its errors return
// to the program's setjmp with the program's registers as they were.
TEST_P(Crossing, ThePhonesLongjmpReturnsToTheProgramsSetjmp) {
  std::ifstream in(std::string(CORPUS_PNG) + "/basn2c08.png", std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(png.size(), 100u);
  auto probe = fn<int(const unsigned char*, int, int*)>("probe_png");
  auto data = reinterpret_cast<const unsigned char*>(png.data());
  // -2 is a value probe_png never returns, so a result that was never set shows.
  int width = 0, result = -2;
  ASSERT_TRUE(call(result, probe, data, int(png.size()), &width));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(width, 32);

  std::string damaged = png;
  // Byte 16 is the first byte of the IHDR width (8 signature bytes, a 4-byte length, a 4-byte
  // type). The decoder's error longjmps to the probe's setjmp, which reports 1 and width -1.
  damaged[16] ^= 0x55;  // the header's width: its CRC no longer holds
  ASSERT_TRUE(call(result, probe, reinterpret_cast<const unsigned char*>(damaged.data()), int(damaged.size()), &width));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(width, -1);
  // After the longjmp, the probe's png_destroy_read_struct must still free every block png_alloc
  // took through the program's malloc.
  EXPECT_TRUE(phone().heap().owned_by(image_->id).empty()) << "the decoder's blocks are all freed";
}

// The phone's flash window: an entry point runs; elsewhere a call or a write faults, the same on
// both builds.
TEST_P(Crossing, EntryPointsRunAndTheRestOfTheFlashFaults) {
  // This test faults on purpose.
  expect_clean_ = false;
  auto call_at = fn<unsigned(unsigned (*)(unsigned))>("probe_call");
  // probe_call calls the address with 3. At an entry point the phone runs it and logs FWCALL.
  uintptr_t key_lock = sim::entry_point_address("KEY_LOCK");
  ASSERT_NE(key_lock, 0u);
  unsigned result = 1;
  ASSERT_TRUE(call(result, call_at, reinterpret_cast<unsigned (*)(unsigned)>(key_lock)));
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(phone().log().with("FWCALL"), std::vector<std::string>{"FWCALL KEY_LOCK"});

  char where[16];
  // key_lock + 4 lies inside the flash but is no entry point. It is formatted as the fault message
  // prints addresses: 0x and eight uppercase hex digits.
  std::snprintf(where, sizeof where, "0x%08X", unsigned(key_lock + 4));
  EXPECT_FALSE(call(result, call_at, reinterpret_cast<unsigned (*)(unsigned)>(key_lock + 4)));
  EXPECT_EQ(last_fault(), std::string("FAULT ArmProbe: call into the phone's flash at ") + where + ", which is no entry point");
  int ignored = 0;
  // Kind 3 of probe_fault writes 'x' at the given address.
  EXPECT_FALSE(call(ignored, fn<int(int, char*)>("probe_fault"), 3, reinterpret_cast<char*>(key_lock + 4)));
  EXPECT_EQ(last_fault(), std::string("FAULT ArmProbe: write to the phone's flash at ") + where);
}

TEST_P(Crossing, AnAbsentServiceFaultsAsOneThePhoneLacks) {
  expect_clean_ = false;
  // With snprintf made absent, probe_format's call reaches a service with no implementation. The
  // fault names that service by its number.
  ASSERT_TRUE(phone().make_absent("snprintf"));
  char text[64] = {};
  int len = 0;
  EXPECT_FALSE(call(len, fn<int(char*, int)>("probe_format"), text, int(sizeof text)));
  EXPECT_EQ(last_fault(), "FAULT ArmProbe: service 0x11B is not provided by the simulated phone");
}

// The generator names each instance after its build, host or arm.
INSTANTIATE_TEST_SUITE_P(Builds, Crossing, ::testing::Values(sim::Build::host, sim::Build::arm),
                         [](const auto& info) { return info.param == sim::Build::host ? "host" : "arm"; });

// Runs only on the arm build.
class ArmPath : public ArmProbeTest {
 protected:
  void SetUp() override { start(sim::Build::arm); }
};

TEST_F(ArmPath, FaultsEndTheCallAndThePhoneGoesOn) {
  expect_clean_ = false;
  static const char kReadOnly[] = "the phone's constant";
  struct Case {
    int kind;
    const char* where;
    std::string fault;
  };
  // The kinds follow probe_fault: 0 traps, 1 reads at 0x10, 2 jumps to 0x1234, 3 writes to
  // kReadOnly. Only prefixes are compared, because the messages go on with addresses that vary.
  const Case cases[] = {
      {0, nullptr, "undefined instruction at 0x"},
      {1, reinterpret_cast<const char*>(0x10), "read of unmapped memory at 0x00000010 (pc 0x"},
      {2, reinterpret_cast<const char*>(0x1234), "jump to 0x00001234, where no program code is"},
      {3, kReadOnly, "write to read-only memory at 0x"},
  };
  auto probe = fn<int(int, char*)>("probe_fault");
  auto loop = fn<unsigned(unsigned)>("probe_loop");
  for (const Case& c : cases) {
    int ignored = 0;
    EXPECT_FALSE(call(ignored, probe, c.kind, const_cast<char*>(c.where))) << c.fault;
    // rfind(prefix, 0) == 0 tests whether the fault starts with the prefix.
    EXPECT_EQ(last_fault().rfind("FAULT ArmProbe: " + c.fault, 0), 0u) << last_fault();
    unsigned x = 0;
    // The same image must still run after each fault. Here x goes 0, then 0 * 33 + 1, then 1 * 33
    // + 2 = 35.
    EXPECT_TRUE(call(x, loop, 3u)) << "after " << c.fault;
    EXPECT_EQ(x, 35u);  // 0, 1, 1 * 33 + 2
  }
  // The refused write must not have changed the constant.
  EXPECT_STREQ(kReadOnly, "the phone's constant");

  int depth = 0;
  // 5000 levels, each with a 1024-byte array, need over 5 MB of stack, so the call ends in a stack
  // overflow fault.
  EXPECT_FALSE(call(depth, fn<int(int)>("probe_recurse"), 5000));
  EXPECT_EQ(last_fault().rfind("FAULT ArmProbe: ARM stack overflow", 0), 0u) << last_fault();
}

TEST_F(ArmPath, AJumpIntoAReleasedImageFaults) {
  expect_clean_ = false;
  // Taken before the unload, so it points into the first image.
  auto stale = fn<unsigned(unsigned)>("probe_loop");
  // probe_unload queues ElfKiller, and run_until_idle lets it release the image.
  phone().guarded([&] { phone().call(fn<void()>("probe_unload")); });
  phone().run_until_idle();
  ASSERT_TRUE(image_->released);
  // A restart places the new image at another address, so stale still points into the released
  // one. The call through it must fault and name that released image.
  ASSERT_TRUE(PhoneTest::start("ArmProbe"));
  image_ = phone().loader().images().back().get();
  unsigned x = 0;
  EXPECT_FALSE(call(x, fn<unsigned(unsigned (*)(unsigned))>("probe_call"), stale));
  EXPECT_EQ(last_fault().rfind("FAULT ArmProbe: jump into the released image of ArmProbe at 0x", 0), 0u) << last_fault();
}

TEST_F(ArmPath, CountsTheInstructionsItRuns) {
  auto loop = fn<unsigned(unsigned)>("probe_loop");
  // Returns the instructions one call ran and also checks its result against the same loop run on
  // the host.
  auto count = [&](unsigned n) {
    uint64_t before = phone().arm().instructions();
    unsigned x = 0;
    EXPECT_TRUE(call(x, loop, n));
    unsigned expected = 0;
    for (unsigned i = 0; i < n; ++i) expected = expected * 33 + i;
    EXPECT_EQ(x, expected);
    return phone().arm().instructions() - before;
  };
  uint64_t thousand = count(1000), two_thousand = count(2000);
  // The difference of two counts cancels the fixed cost of a call. 1000 more rounds must cost 3 to
  // 8 instructions each.
  EXPECT_GT(thousand, 3000u);
  // A loop of a few instructions: a thousand more rounds are a few thousand more instructions.
  EXPECT_GE(two_thousand - thousand, 3000u);
  EXPECT_LE(two_thousand - thousand, 8000u);
}

// service_for_svc maps an SVC number to its service row. Numbers with no row, such as 0x7FFF and
// 0x123456, give null.
TEST(ArmServices, SvcNumbersReachTheirRows) {
  using sim::arm::service_for_svc;
  ASSERT_NE(service_for_svc(sim::service::malloc), nullptr);
  EXPECT_EQ(service_for_svc(sim::service::malloc)->row, unsigned(sim::service::malloc));
  EXPECT_EQ(service_for_svc(0x8188)->row, unsigned(sim::service::ScreenW));
  // The stub of this firmware variable raises its address form.
  ASSERT_NE(service_for_svc(0x81EB), nullptr);
  EXPECT_EQ(service_for_svc(0x81EB)->row, unsigned(sim::service::RAM_IMSI));
  EXPECT_EQ(service_for_svc(0x7FFF), nullptr);
  EXPECT_EQ(service_for_svc(0x123456), nullptr);

  // service_at finds a row from a function's address in the phone's service table. An address that
  // is no service, such as a local int, gives null.
  void* const* table = sim::Phone::service_table();
  ASSERT_NE(sim::arm::service_at(table, svc_mfree_adr()), nullptr);
  EXPECT_EQ(sim::arm::service_at(table, svc_mfree_adr())->row, unsigned(sim::service::mfree));
  int not_code = 0;
  EXPECT_EQ(sim::arm::service_at(table, &not_code), nullptr);
}

}  // namespace
