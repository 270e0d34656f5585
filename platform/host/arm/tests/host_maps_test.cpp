// The host's memory map, as the ARM memory is mapped from it on demand.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include "arm/host_maps.h"

namespace {

// Each line gives a begin and an end in hex, then the permissions. The end is exclusive, so
// 0x08050000 belongs to the second line. The last range ends at 0x100000000, beyond 32 bits, which
// is why `end` is 64 bits.
TEST(HostMaps, ReadsRangesAndTheirUse) {
  const std::string maps =
      "08048000-08050000 r-xp 00000000 08:01 123   /bin/prog\n"
      "08050000-08051000 rw-p 00008000 08:01 123   /bin/prog\n"
      "a0000000-a0001000 ---p 00000000 00:00 0\n"
      "fffdd000-100000000 rw-p 00000000 00:00 0    [stack]\n";
  auto code = sim::arm::host_range_in(maps, 0x0804F123);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->begin, 0x08048000u);
  EXPECT_EQ(code->end, 0x08050000u);
  EXPECT_TRUE(code->read && code->execute && !code->write);
  auto data = sim::arm::host_range_in(maps, 0x08050000);
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->read && data->write && !data->execute);
  auto guard = sim::arm::host_range_in(maps, 0xA0000800);
  ASSERT_TRUE(guard);
  EXPECT_FALSE(guard->read || guard->write);
  auto top = sim::arm::host_range_in(maps, 0xFFFFFFF0);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->end, 0x100000000ull);
  // 0x08051000 is the end of the second range and lies in a gap.
  EXPECT_FALSE(sim::arm::host_range_in(maps, 0x08051000));
  EXPECT_FALSE(sim::arm::host_range_in(maps, 0x1000));
}

// Works on the live map, through 32-bit addresses. A PROT_NONE page is listed without read
// permission, and after munmap it lies in no range.
TEST(HostMaps, SeesThisProcess) {
  int local = 0;
  auto stack = sim::arm::host_range_at(uint32_t(reinterpret_cast<uintptr_t>(&local)));
  ASSERT_TRUE(stack);
  EXPECT_TRUE(stack->read && stack->write);

  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  uint32_t at = uint32_t(reinterpret_cast<uintptr_t>(page));
  auto none = sim::arm::host_range_at(at);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->read);
  munmap(page, 4096);
  EXPECT_FALSE(sim::arm::host_range_at(at)) << "an unmapped page is in no range";
}

}  // namespace
