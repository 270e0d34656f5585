// Arguments as the ARM procedure call standard places them (base standard, soft float, as the
// phone images are built): words in r0-r3 and then on the stack; a 64-bit value (long long,
// double) in an even register pair, or in an 8-byte-aligned stack slot once the registers are
// used up, after which every later argument goes on the stack too. Results come back in r0, a
// 64-bit one in r0 (low) and r1. Variadic arguments are placed by the same rules.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "text/arg_source.h"

namespace sim::arm {

// A scalar that fits a register or a register pair: what services and program callbacks take.
template <class T>
inline constexpr bool kArmScalar = std::is_arithmetic_v<T> || std::is_pointer_v<T> || std::is_enum_v<T>;

template <class T>
inline constexpr bool kArmDouble = kArmScalar<T> && sizeof(T) == 8;

// The arguments of one call, as the callee finds them.
struct ArmCall {
  uint32_t regs[4] = {};
  std::vector<uint32_t> stack;  // from the stack pointer up
};

// Reads the arguments of a call in order: the fixed ones by type, the variadic ones through the
// argument-source interface. Stack words past `stack_end` read as 0 (a caller that passed fewer
// words than a service reads).
class ArgReader final : public ArgSource {
 public:
  ArgReader(const uint32_t regs[4], const uint32_t* stack, const uint32_t* stack_end)
      : regs_{regs[0], regs[1], regs[2], regs[3]}, stack_(stack), stack_end_(stack_end) {}

  uint32_t word() override {
    if (next_reg_ < 4) return regs_[next_reg_++];
    return stack_word();
  }
  uint64_t dword() override {
    next_reg_ = (next_reg_ + 1) & ~1u;
    if (next_reg_ <= 2) {
      uint64_t v = regs_[next_reg_] | uint64_t(regs_[next_reg_ + 1]) << 32;
      next_reg_ += 2;
      return v;
    }
    next_reg_ = 4;
    stack_offset_ = (stack_offset_ + 1) & ~1u;
    uint64_t low = stack_word();
    return low | uint64_t(stack_word()) << 32;
  }
  double real() override { return std::bit_cast<double>(dword()); }
  long double long_real() override { return real(); }
  bool long_double_is_double() const override { return true; }

  template <class T>
  T get() {
    static_assert(kArmScalar<T>, "a service argument the ARM side cannot pass in registers");
    if constexpr (std::is_same_v<T, float>) {
      return std::bit_cast<float>(word());
    } else if constexpr (std::is_same_v<T, double>) {
      return real();
    } else if constexpr (sizeof(T) == 8) {
      return T(dword());
    } else if constexpr (std::is_pointer_v<T>) {
      return reinterpret_cast<T>(uintptr_t(word()));
    } else {
      return T(word());
    }
  }

 private:
  uint32_t stack_word() {
    const uint32_t* at = stack_ + stack_offset_++;
    return at < stack_end_ ? *at : 0;
  }

  uint32_t regs_[4];
  const uint32_t* stack_;
  const uint32_t* stack_end_;
  unsigned next_reg_ = 0;
  unsigned stack_offset_ = 0;  // in words
};

// Places typed arguments for a call into ARM code.
class ArgPlacer {
 public:
  template <class T>
  void add(T value) {
    static_assert(kArmScalar<T>, "an argument the ARM side cannot take in registers");
    if constexpr (std::is_same_v<T, float>) {
      word(std::bit_cast<uint32_t>(value));
    } else if constexpr (std::is_same_v<T, double>) {
      dword(std::bit_cast<uint64_t>(value));
    } else if constexpr (sizeof(T) == 8) {
      dword(uint64_t(value));
    } else if constexpr (std::is_pointer_v<T>) {
      word(uint32_t(reinterpret_cast<uintptr_t>(value)));
    } else {
      word(uint32_t(value));
    }
  }
  const ArmCall& call() const { return call_; }

 private:
  void word(uint32_t v) {
    if (next_reg_ < 4)
      call_.regs[next_reg_++] = v;
    else
      call_.stack.push_back(v);
  }
  void dword(uint64_t v) {
    next_reg_ = (next_reg_ + 1) & ~1u;
    if (next_reg_ <= 2) {
      call_.regs[next_reg_++] = uint32_t(v);
      call_.regs[next_reg_++] = uint32_t(v >> 32);
      return;
    }
    next_reg_ = 4;
    if (call_.stack.size() % 2) call_.stack.push_back(0);
    call_.stack.push_back(uint32_t(v));
    call_.stack.push_back(uint32_t(v >> 32));
  }

  ArmCall call_;
  unsigned next_reg_ = 0;
};

// The value of type R that a call left in r0 and r1.
template <class R>
R arm_result(uint64_t r0_r1) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, float>) {
    return std::bit_cast<float>(uint32_t(r0_r1));
  } else if constexpr (std::is_same_v<R, double>) {
    return std::bit_cast<double>(r0_r1);
  } else if constexpr (sizeof(R) == 8) {
    return R(r0_r1);
  } else if constexpr (std::is_pointer_v<R>) {
    return reinterpret_cast<R>(uintptr_t(uint32_t(r0_r1)));
  } else {
    static_assert(kArmScalar<R>, "a result the ARM side cannot return in registers");
    return R(uint32_t(r0_r1));
  }
}

// r0 and r1 as a service returning `value` leaves them.
template <class R>
uint64_t arm_result_words(R value) {
  static_assert(kArmScalar<R>, "a result the ARM side cannot take in registers");
  if constexpr (std::is_same_v<R, float>) {
    return std::bit_cast<uint32_t>(value);
  } else if constexpr (std::is_same_v<R, double>) {
    return std::bit_cast<uint64_t>(value);
  } else if constexpr (sizeof(R) == 8) {
    return uint64_t(value);
  } else if constexpr (std::is_pointer_v<R>) {
    return uint32_t(reinterpret_cast<uintptr_t>(value));
  } else {
    return uint32_t(value);  // narrower results extended by their type
  }
}

}  // namespace sim::arm
