#include "arm/arm_runtime.h"

#include <cstdio>

#include "arm/arm_cpu.h"
#include "arm/arm_services.h"
#include "flash/entry_points.h"
#include "flash/flash.h"
#include "phone.h"

namespace sim {

namespace {

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

}  // namespace

// The phone as the CPU sees it.
class ArmRuntime::Host final : public arm::CpuHost {
 public:
  explicit Host(Phone& phone) : phone_(phone) {}

  void service(arm::Cpu& cpu, arm::ServiceCall& call) override {
    const arm::ServiceEntry* entry = arm::service_for_svc(call.number);
    if (!entry) {
      char text[64];
      std::snprintf(text, sizeof text, "service 0x%X is not provided by the simulated phone", call.number);
      phone_.fault(text);
    }
    void* implementation = Phone::service_table()[entry->row];
    // A service the phone lacks, or one made absent: the table holds what faults for it.
    if (implementation != phone_.service_address(entry->row)) reinterpret_cast<void (*)()>(implementation)();
    entry->thunk(implementation, call, cpu);
  }

  bool branch_out(arm::Cpu& cpu, uint32_t address, arm::ServiceCall& call) override {
    void* const* table = Phone::service_table();
    if (const arm::ServiceEntry* entry = arm::service_at(table, reinterpret_cast<const void*>(uintptr_t(address)))) {
      entry->thunk(table[entry->row], call, cpu);
      return true;
    }
    // Any other function of the phone's own that the program was handed (the idle screen's
    // handlers it chains to, a firmware GUI's methods): they all take words, so they are called
    // with the first eight argument words. A callee with fewer parameters ignores the rest in the
    // host's calling convention (cdecl: the caller removes the arguments).
    if (phone_.is_phone_code(reinterpret_cast<const void*>(uintptr_t(address)))) {
      using AnyPhoneFunction = uint64_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
      auto fn = reinterpret_cast<AnyPhoneFunction>(uintptr_t(address));
      uint32_t w[8];
      for (uint32_t& word : w) word = call.args.word();
      call.set_result(fn(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]));
      return true;
    }
    // The phone's entry points in its flash window (a start menu's CALL and ENTRY items).
    if (flash::inside(reinterpret_cast<const void*>(uintptr_t(address)))) {
      const EntryPoint* entry = entry_point_at(address);
      if (!entry) phone_.fault("call into the phone's flash at " + hex(address) + ", which is no entry point");
      uint32_t w[4];
      for (uint32_t& word : w) word = call.args.word();
      call.set_result(uint32_t(entry->run(w[0], w[1], w[2], w[3])));
      return true;
    }
    for (const auto& image : phone_.loader().images())
      if (image->released && image->contains(reinterpret_cast<const void*>(uintptr_t(address))))
        phone_.fault("jump into the released image of " + image->name + " at " + hex(address));
    return false;
  }

  // The flash window is all readable; a write to it is reported as the host build reports it.
  std::string bad_access(bool write, uint32_t address) override {
    if (!write || !flash::inside(reinterpret_cast<const void*>(uintptr_t(address)))) return "";
    return "write to the phone's flash at " + hex(address);
  }

  bool guarded(const std::function<void()>& fn) override { return phone_.guarded([&] { fn(); }); }
  void fault(const std::string& what) override { phone_.fault(what); }
  void unwind() override { phone_.unwind(); }

 private:
  Phone& phone_;
};

ArmRuntime::ArmRuntime(Phone& phone) : phone_(phone), host_(std::make_unique<Host>(phone)) {}

ArmRuntime::~ArmRuntime() = default;

arm::Cpu& ArmRuntime::cpu() {
  if (!cpu_) cpu_ = std::make_unique<arm::Cpu>(*host_, kStackSize);
  return *cpu_;
}

void ArmRuntime::add(const Image& image) { cpu().map_code(image.placed.begin, image.placed.size); }

void ArmRuntime::remove(const Image& image) { cpu().unmap_code(image.placed.begin, image.placed.size); }

uint64_t ArmRuntime::call(uint32_t address, const arm::ArmCall& args) { return cpu().call(address, args); }

void ArmRuntime::resume(const arm::JumpContext& context, int value) { cpu().resume(context, uint32_t(value)); }

uint64_t ArmRuntime::instructions() const { return cpu_ ? cpu_->instructions() : 0; }

uint64_t ArmRuntime::services() const { return cpu_ ? cpu_->services() : 0; }

}  // namespace sim
