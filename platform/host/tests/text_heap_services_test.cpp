// The heap services: limits, injected failures, faults on bad frees, the address forms.
#include <cstring>

#include "phone_fixture.h"
#include "svc.h"

namespace {

using phonetest::PhoneTest;

// The constructor boots the phone, so every test here starts with a working heap, and heap()
// reaches it directly.
class HeapServices : public PhoneTest {
 protected:
  HeapServices() { boot(); }
  sim::Heap& heap() { return phone().heap(); }
};

TEST_F(HeapServices, MallocHonoursTheHeapLimit) {
  // The limit is current use plus 100 bytes: 101 bytes fail, exactly 100 fit, and after that even
  // 1 byte or calloc(2, 1) fails until p is freed.
  heap().set_limit(heap().used() + 100);
  EXPECT_EQ(svc_malloc(101), nullptr);
  void* p = svc_malloc(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(heap().find(p)->owner, 0);
  EXPECT_EQ(svc_malloc(1), nullptr);
  EXPECT_EQ(svc_calloc(2, 1), nullptr);
  svc_mfree(p);
  EXPECT_NE(p = svc_malloc(1), nullptr);
  svc_mfree(p);
  // SIZE_MAX / 2 × 4 wraps around in size_t; calloc must return null instead of allocating the
  // small wrapped size.
  EXPECT_EQ(svc_calloc(SIZE_MAX / 2, 4), nullptr);  // n × size overflows
}

TEST_F(HeapServices, InjectedFailureRunsTheOutOfMemoryPath) {
  // fail_next fails only the next allocation; the one after it succeeds again.
  heap().fail_next();
  EXPECT_EQ(svc_malloc(8), nullptr);
  void* p = svc_malloc(8);
  EXPECT_NE(p, nullptr);
  heap().fail_next();
  // A failed realloc returns null, but p stays a live block, so the caller still owns it and frees
  // it below.
  EXPECT_EQ(svc_realloc(p, 64), nullptr);
  EXPECT_NE(heap().find(p), nullptr);  // the old block stays
  svc_mfree(p);
}

TEST_F(HeapServices, FreeingWhatIsNotABlockFaults) {
  // This test expects faults, so the fixture's expectation of a run without faults is turned off.
  expect_clean_ = false;
  char* live = static_cast<char*>(svc_malloc(16));
  char* freed = static_cast<char*>(svc_malloc(16));
  svc_mfree(freed);
  int on_stack = 0;
  // An already freed block, a pointer inside a live block and a stack address must each add
  // exactly one fault with the mfree message.
  for (void* bad : {static_cast<void*>(freed), static_cast<void*>(live + 1), static_cast<void*>(&on_stack)}) {
    size_t faults = phone().faults().size();
    EXPECT_FALSE(phone().guarded([&] { svc_mfree(bad); }));
    ASSERT_EQ(phone().faults().size(), faults + 1);
    EXPECT_NE(phone().faults().back().find("mfree of a pointer that is not a heap block"), std::string::npos);
  }
  EXPECT_FALSE(phone().guarded([&] { svc_realloc(&on_stack, 4); }));
  // guarded returns true here: freeing null is no fault.
  EXPECT_TRUE(phone().guarded([&] { svc_mfree(nullptr); }));
  svc_mfree(live);
}

TEST_F(HeapServices, CallocClearsAndReallocKeepsTheContents) {
  auto* zeros = static_cast<unsigned char*>(svc_calloc(4, 8));
  ASSERT_NE(zeros, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(zeros[i], 0) << i;
  std::memcpy(zeros, "phone", 6);
  // Growing to 4096 keeps the first bytes ("phone" and its NUL), and the heap records the new
  // size.
  auto* grown = static_cast<char*>(svc_realloc(zeros, 4096));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "phone");
  EXPECT_EQ(heap().find(grown)->size, 4096u);
  size_t before = heap().used();
  // realloc to size 0 frees the block and returns null, so used() drops by the full 4096.
  EXPECT_EQ(svc_realloc(grown, 0), nullptr);
  EXPECT_EQ(heap().used(), before - 4096);
  void* fresh = svc_realloc(nullptr, 8);
  EXPECT_NE(heap().find(fresh), nullptr);
  svc_mfree(fresh);
}

TEST_F(HeapServices, AddressFormsAreTheServicesThemselves) {
  // The address services return the allocator functions themselves; calling through them must
  // leave used() exactly where it started.
  auto alloc = reinterpret_cast<void* (*)(size_t)>(svc_malloc_adr());
  auto release = reinterpret_cast<void (*)(void*)>(svc_mfree_adr());
  size_t before = heap().used();
  void* p = alloc(24);
  ASSERT_NE(heap().find(p), nullptr);
  release(p);
  EXPECT_EQ(heap().used(), before);
}

}  // namespace
