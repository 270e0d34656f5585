// Arguments as the ARM procedure call standard places them, and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "arm/arm_args.h"

namespace {

using sim::arm::ArgPlacer;
using sim::arm::ArgReader;
using sim::arm::ArmCall;

// One row of the table that both tests below walk. `place` fills an ArgPlacer; `regs` and `stack`
// are the ArmCall expected from it; `read_back` reads the same call with an ArgReader. Each case
// therefore checks placing and reading with the same arguments.
struct PlacementCase {
  const char* what;
  std::function<void(ArgPlacer&)> place;
  // Always four entries, because the test compares them with call.regs[0..3]. A register the
  // placer skips, such as r1 before an even pair, must be 0 here.
  std::vector<uint32_t> regs;   // r0-r3 as the callee finds them (unused ones 0)
  std::vector<uint32_t> stack;  // from the stack pointer up
  std::function<void(ArgReader&)> read_back;  // reads the arguments in order and checks them
};

// Each half has distinct bytes so that swapped or misplaced halves show. The low word 0x55667788
// comes first, in the lower register or stack slot, and then the high word 0x11223344.
const uint64_t kWide = 0x1122334455667788ull;

std::vector<PlacementCase> cases() {
  // In the double case, five ints fill r0-r3 and stack word 0. The double needs an 8-byte-aligned
  // slot, so word 1 stays 0 and -2.5 (0xC004000000000000) takes words 2 and 3, low word first.
  return {
      {"five words: the fifth on the stack", [](ArgPlacer& p) { for (int i = 1; i <= 5; ++i) p.add(i); },
       {1, 2, 3, 4}, {5},
       [](ArgReader& r) { for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.get<int>(), i); }},
      {"a 64-bit value skips r1 for the even pair r2:r3",
       [](ArgPlacer& p) { p.add(7); p.add(static_cast<long long>(kWide)); },
       {7, 0, 0x55667788, 0x11223344}, {},
       [](ArgReader& r) { EXPECT_EQ(r.get<int>(), 7); EXPECT_EQ(r.get<long long>(), static_cast<long long>(kWide)); }},
      {"no pair left: the value goes on the stack and r3 stays unused",
       [](ArgPlacer& p) { p.add(1); p.add(2); p.add(3); p.add(kWide); p.add(9); },
       {1, 2, 3, 0}, {0x55667788, 0x11223344, 9},
       [](ArgReader& r) {
         // The reader must skip r3 just as the placer did. After three ints, get<uint64_t> takes
         // stack words 0 and 1, and the final int takes stack word 2.
         EXPECT_EQ(r.get<int>(), 1);
         EXPECT_EQ(r.get<int>(), 2);
         EXPECT_EQ(r.get<int>(), 3);
         EXPECT_EQ(r.get<uint64_t>(), kWide);
         EXPECT_EQ(r.get<int>(), 9);
       }},
      {"a double on the stack takes an 8-byte-aligned slot",
       [](ArgPlacer& p) { for (int i = 1; i <= 5; ++i) p.add(i); p.add(-2.5); },
       {1, 2, 3, 4}, {5, 0, 0x00000000, 0xC0040000},
       [](ArgReader& r) { for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.get<int>(), i); EXPECT_EQ(r.get<double>(), -2.5); }},
      {"a float is its bits in a word, narrow integers are extended",
       [](ArgPlacer& p) { p.add(1.5f); p.add(short(-2)); p.add(static_cast<unsigned char>(200)); },
       {0x3FC00000, 0xFFFFFFFE, 200, 0}, {},
       [](ArgReader& r) { EXPECT_EQ(r.get<float>(), 1.5f); EXPECT_EQ(r.get<short>(), -2); EXPECT_EQ(r.get<unsigned char>(), 200); }},
  };
}

// Only placement is checked here. `what` names the failing case, since the loop runs every case in
// one test.
TEST(ArmArgs, PlacedAsTheCallingConventionSays) {
  for (const PlacementCase& c : cases()) {
    ArgPlacer placer;
    c.place(placer);
    const ArmCall& call = placer.call();
    EXPECT_EQ(std::vector<uint32_t>(call.regs, call.regs + 4), c.regs) << c.what;
    EXPECT_EQ(call.stack, c.stack) << c.what;
  }
}

// SCOPED_TRACE labels the EXPECTs inside read_back, which cannot see c.what. The reader gets the
// stack as a begin/end pair, so it knows where the caller's words stop.
TEST(ArmArgs, ReadBackInOrder) {
  for (const PlacementCase& c : cases()) {
    SCOPED_TRACE(c.what);
    ArgPlacer placer;
    c.place(placer);
    const ArmCall& call = placer.call();
    ArgReader reader(call.regs, call.stack.data(), call.stack.data() + call.stack.size());
    c.read_back(reader);
  }
}

// What a variadic service reads after its fixed arguments follows the same rules; words past the
// caller's stack read as 0, as a service reading more than was passed must not wander off.
TEST(ArmArgs, VariadicArgumentsAndWordsPastTheStack) {
  // The null format takes r0 and reads back as the word 0. The double then skips r1 for the pair
  // r2:r3, and the words after it go on the stack. The last word() and dword() lie beyond the
  // stack end, so they return 0.
  ArgPlacer placer;
  placer.add(static_cast<const char*>(nullptr));  // a format
  placer.add(3.25);
  placer.add(-1);
  placer.add(kWide);
  const ArmCall& call = placer.call();
  ArgReader reader(call.regs, call.stack.data(), call.stack.data() + call.stack.size());
  // The reads below go through the ArgSource interface that a variadic service sees, not
  // ArgReader's typed get.
  sim::ArgSource& rest = reader;
  EXPECT_EQ(rest.word(), 0u);
  EXPECT_EQ(rest.real(), 3.25);
  EXPECT_EQ(rest.integer(), -1);
  EXPECT_EQ(rest.dword(), kWide);
  EXPECT_EQ(rest.word(), 0u);
  EXPECT_EQ(rest.dword(), 0u);
  EXPECT_TRUE(rest.long_double_is_double());
}

// arm_result<T> narrows the 64-bit r1:r0 value to T: 0xFFFFFFFF as int is -1, and 0x12345678 as
// unsigned short keeps 0x5678. arm_result_words goes the other way: short -3 becomes the
// sign-extended word 0xFFFFFFFD, with 0 above it.
TEST(ArmArgs, ResultsComeBackFromR0AndR1) {
  EXPECT_EQ(sim::arm::arm_result<int>(0xFFFFFFFFu), -1);
  EXPECT_EQ(sim::arm::arm_result<unsigned short>(0x12345678u), 0x5678);
  EXPECT_EQ(sim::arm::arm_result<long long>(kWide), static_cast<long long>(kWide));
  EXPECT_EQ(sim::arm::arm_result<double>(0xC004000000000000ull), -2.5);
  EXPECT_EQ(sim::arm::arm_result_words(short(-3)), 0xFFFFFFFDull);
  EXPECT_EQ(sim::arm::arm_result_words(-2.5), 0xC004000000000000ull);
}

}  // namespace
