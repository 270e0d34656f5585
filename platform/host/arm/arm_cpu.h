// The emulated ARM926 (ARM mode, soft float) that runs the phone images, on the Unicorn engine.
//
// Memory is the host's, one to one: the guest sees every host byte at the same address, so
// records, strings and pointers pass between ARM code and the simulated firmware unchanged, and
// nothing is copied. Code (map_code) and the CPU's own stack are mapped when made; any other host
// page is mapped when the guest first touches it, readable and writable as the host allows, never
// executable. A branch to anything but mapped code goes to CpuHost::branch_out, which knows the
// firmware's functions that programs are handed (the release function, SEQKILLER ...).
//
// A call into ARM code runs the engine from the address, with the arguments placed as in
// arm_args.h and a return address the engine stops at. Calls nest: a service that calls back into
// the program (creating a GUI runs its create method) runs the engine again from inside the
// service's hook, below the caller's stack, with the caller's context saved and restored.
//
// Nothing leaves the engine's frames by a jump. A service runs under CpuHost::guarded; when it is
// abandoned (a fault, or a longjmp of the program to one of its setjmps), or the guest itself
// faults (an undefined instruction, a bad address, a jump to nowhere), the CPU stops and the run
// that was entered reports the fault or passes the abandoned call on from outside the engine.
//
// The CPU counts the instructions it runs from the engine's basic blocks (no hook per
// instruction): a block counts whole even where it was left early, close enough for timing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arm/arm_args.h"

struct uc_struct;
struct uc_context;

namespace sim::arm {

class Cpu;

// One service call of the program: its number as the instruction carries it (0x8000 + n for the
// address forms), its arguments, and the result the service leaves.
struct ServiceCall {
  uint32_t number;
  ArgReader args;
  bool returns = false;
  uint64_t result = 0;  // r0, and r1 for a 64-bit result

  template <class R>
  void set_result(R value) {
    returns = true;
    result = arm_result_words(value);
  }
};

// What the CPU needs of the phone around it.
class CpuHost {
 public:
  virtual ~CpuHost() = default;
  virtual void service(Cpu& cpu, ServiceCall& call) = 0;
  // The program branched to `address`, outside the code the CPU runs, with its arguments in place.
  // True when that was a call the phone served: its result is set and the program goes on at lr.
  virtual bool branch_out(Cpu& cpu, uint32_t address, ServiceCall& call) = 0;
  // What a bad access of the program at `address` is reported as, when the phone knows the place
  // (its flash window); empty for the CPU's own report.
  virtual std::string bad_access(bool write, uint32_t address) = 0;
  // Runs fn so that a fault inside abandons only it; false when it was abandoned.
  virtual bool guarded(const std::function<void()>& fn) = 0;
  // Reports a fault of the program and abandons the current call.
  [[noreturn]] virtual void fault(const std::string& what) = 0;
  // Passes an abandoned call on to the guard around the caller, reporting nothing new.
  [[noreturn]] virtual void unwind() = 0;
};

// What a program's setjmp saves: where its call returns to and the registers a call keeps.
struct JumpContext {
  uint32_t sp, lr, pc;
  uint32_t r4_r11[8];
};

class Cpu {
 public:
  // Where every call from the phone returns; the engine stops there.
  static constexpr uint32_t kReturnAddress = 0xFFFFFF00;

  Cpu(CpuHost& host, uint32_t stack_size);
  ~Cpu();
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  // Code the CPU may run, at its host address; unmapping also forgets the code translated from it.
  void map_code(uint32_t begin, uint32_t size);
  void unmap_code(uint32_t begin, uint32_t size);

  // Runs the code at `address` with the arguments placed, until it returns; r0 and r1 (high).
  uint64_t call(uint32_t address, const ArmCall& args);
  int depth() const { return int(levels_.size()); }

  // For a service: the program's registers, and its setjmp/longjmp.
  uint32_t reg(int n) const;
  JumpContext jump_context() const;
  // Continues the program at a context its setjmp saved, the setjmp returning `value` (1 for
  // 0). Abandons the service in progress; the context must belong to the innermost call.
  [[noreturn]] void resume(const JumpContext& context, uint32_t value);

  uint64_t instructions() const { return instructions_; }
  uint64_t services() const { return services_; }  // svc instructions run

 private:
  struct Level {
    uint32_t stack_top;       // the stack below this belongs to the call
    uc_context* saved = nullptr;  // the caller's context, for a nested call
    bool abandoned = false;   // a service or branch out was abandoned: pass it on
    std::string fault;        // what stopped the engine, when the guest faulted
  };

  static void on_interrupt(uc_struct* uc, uint32_t intno, void* self);
  static void on_block(uc_struct* uc, uint64_t address, uint32_t size, void* self);
  static bool on_memory(uc_struct* uc, int type, uint64_t address, int size, int64_t value, void* self);

  void serve(uint32_t number_at);
  bool map_on_demand(uint32_t address);
  ServiceCall read_call(uint32_t number) const;
  void finish(const ServiceCall& call);
  void enter_level(const ArmCall& args);
  void leave_level();
  [[noreturn]] void fail(const std::string& what);
  [[noreturn]] void pass_on();
  std::string describe_stop(int error, uint32_t pc);

  CpuHost& host_;
  uc_struct* uc_ = nullptr;
  uint8_t* stack_ = nullptr;  // guard page, then the stack
  uint32_t stack_size_;
  uint32_t stack_base_ = 0;   // lowest usable address
  uint32_t stack_end_ = 0;
  std::map<uint32_t, uint32_t> mapped_;  // begin -> end of every range the engine maps
  std::vector<Level> levels_;
  std::vector<uc_context*> spare_contexts_;
  bool resumed_ = false;
  uint64_t instructions_ = 0;
  uint64_t services_ = 0;
};

}  // namespace sim::arm
