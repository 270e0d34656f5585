// The phone's side of the ARM path: one emulated CPU per phone, made at the first ARM start,
// that runs the code of the phone images the loader placed, reaches the service table through
// svc, and reports its faults through the phone's call guard.
#pragma once

#include <cstdint>
#include <memory>

#include "arm/arm_args.h"

namespace sim {

class Phone;
struct Image;

namespace arm {
class Cpu;
struct JumpContext;
}  // namespace arm

class ArmRuntime {
 public:
  // The ARM stack of every call from the phone (the host build runs on the host's stack).
  static constexpr uint32_t kStackSize = 1u << 20;

  explicit ArmRuntime(Phone& phone);
  ~ArmRuntime();
  ArmRuntime(const ArmRuntime&) = delete;
  ArmRuntime& operator=(const ArmRuntime&) = delete;

  // The image's code may run / is gone.
  void add(const Image& image);
  void remove(const Image& image);

  // Runs ARM code at `address`; r0 and r1 (high) as it returned them.
  uint64_t call(uint32_t address, const arm::ArmCall& args);

  // For a service called from ARM code: the program's longjmp to a context its setjmp saved.
  [[noreturn]] void resume(const arm::JumpContext& context, int value);

  // Instructions run so far by the phone's ARM code, and the services it called by svc.
  uint64_t instructions() const;
  uint64_t services() const;

 private:
  class Host;
  arm::Cpu& cpu();

  Phone& phone_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<arm::Cpu> cpu_;
};

}  // namespace sim
