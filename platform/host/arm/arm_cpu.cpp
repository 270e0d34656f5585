/*
 * Runs ARM code on the Unicorn engine inside the host process, where every guest address is the
 * same host address: code ranges are mapped at their own addresses, a private stack comes from an
 * mmap, and other host memory is mapped on demand when the guest touches it. Each call pushes a
 * level, places the arguments, sets LR to kReturnAddress and runs until the guest returns there. A
 * fetch outside mapped code goes to the host as a branch to a firmware function, and a software
 * interrupt goes to it as a service. Nested calls save and restore the engine context around
 * themselves. Faults are noted on the current level and end in the host's fault or unwind.
 */
#include "arm/arm_cpu.h"

#include <sys/mman.h>
#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "arm/host_maps.h"

namespace sim::arm {

namespace {

// Used for rounding the stack size up to whole pages and for sizing the guard page below the
// stack.
const uint32_t kPage = 4096;
// A page the guest touches is mapped with its neighbours up to this size, so that a program
// walking a large block does not stop at every page.
const uint32_t kChunk = 1u << 20;
const uint32_t kSwi = 2;  // the engine's number for the software interrupt
// When this CPSR bit is set, serve reads the service number from a 16-bit instruction.
const uint32_t kThumbBit = 1u << 5;
// The last page, where calls return, is never the host's.
const uint64_t kTop = 0xFFFFF000u;

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

[[noreturn]] void engine_failed(const char* what, uc_err err) {
  std::fprintf(stderr, "phone: the ARM engine failed to %s: %s\n", what, uc_strerror(err));
  std::abort();
}

void check(uc_err err, const char* what) {
  if (err != UC_ERR_OK) engine_failed(what, err);
}

uint32_t read_reg(uc_engine* uc, int reg) {
  uint32_t v = 0;
  check(uc_reg_read(uc, reg, &v), "read a register");
  return v;
}

void write_reg(uc_engine* uc, int reg, uint32_t v) { check(uc_reg_write(uc, reg, &v), "write a register"); }

const int kR4ToR11[8] = {UC_ARM_REG_R4, UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                         UC_ARM_REG_R8, UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11};

}  // namespace

// The stack size is rounded up to whole pages: 10000 bytes becomes 12288.
Cpu::Cpu(CpuHost& host, uint32_t stack_size) : host_(host), stack_size_((stack_size + kPage - 1) & ~(kPage - 1)) {
  check(uc_open(UC_ARCH_ARM, UC_MODE_ARM, &uc_), "start");
  check(uc_ctl_set_cpu_model(uc_, UC_CPU_ARM_926), "become an ARM926");

  // The stack, with an inaccessible page below it that the guest is never given.
  void* stack = mmap(nullptr, stack_size_ + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) {
    std::fprintf(stderr, "phone: no memory for the ARM stack\n");
    std::abort();
  }
  stack_ = static_cast<uint8_t*>(stack);
  // The guard page is never mapped into the engine, so a guest access there faults into on_memory,
  // which reports it as a stack overflow.
  mprotect(stack_, kPage, PROT_NONE);
  stack_base_ = uint32_t(reinterpret_cast<uintptr_t>(stack_)) + kPage;
  stack_end_ = stack_base_ + stack_size_;
  check(uc_mem_map_ptr(uc_, stack_base_, stack_size_, UC_PROT_READ | UC_PROT_WRITE, stack_ + kPage), "map the stack");
  // mapped_ keeps each mapped range as begin to end, and map_on_demand consults it so that it
  // never maps over an existing range.
  mapped_[stack_base_] = stack_end_;

  uc_hook hook;
  // With begin 1 and end 0 the hooks cover every address. Each hook gets this Cpu as its user
  // data.
  check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Cpu::on_interrupt), this, 1, 0),
        "hook interrupts");
  check(uc_hook_add(uc_, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&Cpu::on_block), this, 1, 0),
        "hook blocks");
  check(uc_hook_add(uc_, &hook, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(&Cpu::on_memory), this, 1, 0),
        "hook memory faults");
}

Cpu::~Cpu() {
  for (uc_context* c : spare_contexts_) uc_context_free(c);
  for (Level& level : levels_)
    if (level.saved) uc_context_free(level.saved);
  uc_close(uc_);
  munmap(stack_, stack_size_ + kPage);
}

void Cpu::map_code(uint32_t begin, uint32_t size) {
  // Only code is mapped executable, so a jump to the stack or to memory mapped on demand stops
  // with a fetch error, which call treats as a branch out.
  check(uc_mem_map_ptr(uc_, begin, size, UC_PROT_ALL, reinterpret_cast<void*>(uintptr_t(begin))), "map code");
  mapped_[begin] = begin + size;
}

void Cpu::unmap_code(uint32_t begin, uint32_t size) {
  check(uc_mem_unmap(uc_, begin, size), "unmap code");
  // Drops the translations of the range, so that code mapped there later is not run from a stale
  // cache.
  uc_ctl_remove_cache(uc_, uint64_t(begin), uint64_t(begin) + size);
  mapped_.erase(begin);
}

// --- calls ------------------------------------------------------------------------------------

void Cpu::enter_level(const ArmCall& args) {
  Level level{};
  // The outermost call starts at the top of the stack. A nested call, made from a service back
  // into guest code, continues below the guest's current SP after saving the whole context.
  uint32_t sp = stack_end_;
  if (!levels_.empty()) {
    sp = read_reg(uc_, UC_ARM_REG_SP);
    if (sp < stack_base_ || sp > stack_end_) host_.fault("call into a program whose stack pointer is off its stack");
    if (spare_contexts_.empty()) {
      uc_context* c = nullptr;
      check(uc_context_alloc(uc_, &c), "allocate a context");
      spare_contexts_.push_back(c);
    }
    level.saved = spare_contexts_.back();
    spare_contexts_.pop_back();
    check(uc_context_save(uc_, level.saved), "save a context");
  }
  // Room is made for the stack words and SP is aligned down to 8: with SP at 0x1000 and three
  // words, 0xFF4 becomes 0xFF0.
  sp = (sp - 4 * uint32_t(args.stack.size())) & ~7u;
  if (sp < stack_base_ + 256) {
    // The level was never pushed, so its context goes back to the spares before the host faults.
    if (level.saved) spare_contexts_.push_back(level.saved);
    host_.fault("ARM stack overflow");
  }
  if (!args.stack.empty()) std::memcpy(reinterpret_cast<void*>(uintptr_t(sp)), args.stack.data(), 4 * args.stack.size());
  level.stack_top = sp;
  levels_.push_back(level);
  const int ids[] = {UC_ARM_REG_R0, UC_ARM_REG_R1, UC_ARM_REG_R2, UC_ARM_REG_R3, UC_ARM_REG_SP, UC_ARM_REG_LR};
  // LR is kReturnAddress, so the guest's return reaches the address where uc_emu_start stops.
  uint32_t values[] = {args.regs[0], args.regs[1], args.regs[2], args.regs[3], sp, kReturnAddress};
  void* ptrs[6];
  for (int i = 0; i < 6; ++i) ptrs[i] = &values[i];
  check(uc_reg_write_batch(uc_, const_cast<int*>(ids), ptrs, 6), "place arguments");
}

void Cpu::leave_level() {
  Level level = levels_.back();
  levels_.pop_back();
  // Only nested levels saved a context; the outermost one leaves the registers as they are.
  if (level.saved) {
    check(uc_context_restore(uc_, level.saved), "restore a context");
    spare_contexts_.push_back(level.saved);
  }
}

// The host never returns from fault and unwind; a host that did would leave the engine stopped
// in the middle of a call.
void Cpu::fail(const std::string& what) {
  // The level is popped before the host is told, so levels_ stays balanced even though this never
  // returns.
  leave_level();
  host_.fault(what);
  std::abort();
}

void Cpu::pass_on() {
  leave_level();
  host_.unwind();
  std::abort();
}

uint64_t Cpu::call(uint32_t address, const ArmCall& args) {
  enter_level(args);
  uint32_t pc = address;
  for (;;) {
    uc_err err = uc_emu_start(uc_, pc, kReturnAddress, 0, 0);
    // serve set this flag when a service did not return normally; the engine was stopped for it.
    if (levels_.back().abandoned) pass_on();
    pc = read_reg(uc_, UC_ARM_REG_PC);
    // Reaching kReturnAddress without an error is the only way out of the loop.
    if (err == UC_ERR_OK && pc == kReturnAddress) break;
    if (err != UC_ERR_FETCH_UNMAPPED && err != UC_ERR_FETCH_PROT) fail(describe_stop(err, pc));

    // A branch out of the code: a firmware function the program was handed, or nowhere.
    ServiceCall branch = read_call(0);
    bool served = false;
    if (!host_.guarded([&] { served = host_.branch_out(*this, pc, branch); })) {
      // Without a resume the host is leaving, so the level goes too. After a resume, the registers
      // are the jump target's and the run goes on from its PC.
      if (!resumed_) pass_on();
      resumed_ = false;
      pc = read_reg(uc_, UC_ARM_REG_PC);
      continue;
    }
    if (!served) fail("jump to " + hex(pc) + ", where no program code is (from " + hex(read_reg(uc_, UC_ARM_REG_LR)) + ")");
    finish(branch);
    // The result is written to r0 and r1, and the run goes on at LR, as after a return from the
    // firmware function.
    pc = read_reg(uc_, UC_ARM_REG_LR);
  }
  uint64_t result = read_reg(uc_, UC_ARM_REG_R0) | uint64_t(read_reg(uc_, UC_ARM_REG_R1)) << 32;
  leave_level();
  return result;
}

std::string Cpu::describe_stop(int error, uint32_t pc) {
  const std::string& noted = levels_.back().fault;
  // A fault noted by a hook describes the stop better than the engine's error code.
  if (!noted.empty()) return noted;
  switch (error) {
    case UC_ERR_INSN_INVALID:
      return "undefined instruction at " + hex(pc);
    case UC_ERR_READ_UNMAPPED:
    case UC_ERR_WRITE_UNMAPPED:
    case UC_ERR_READ_PROT:
    case UC_ERR_WRITE_PROT:
      return std::string(uc_strerror(uc_err(error))) + " at " + hex(pc);
    case UC_ERR_OK:
      return "the ARM engine stopped at " + hex(pc);
    default:
      return std::string("ARM engine error at ") + hex(pc) + ": " + uc_strerror(uc_err(error));
  }
}

// --- services ---------------------------------------------------------------------------------

ServiceCall Cpu::read_call(uint32_t number) const {
  const int ids[] = {UC_ARM_REG_R0, UC_ARM_REG_R1, UC_ARM_REG_R2, UC_ARM_REG_R3, UC_ARM_REG_SP};
  uint32_t v[5];
  void* ptrs[5];
  for (int i = 0; i < 5; ++i) ptrs[i] = &v[i];
  check(uc_reg_read_batch(uc_, const_cast<int*>(ids), ptrs, 5), "read arguments");
  // Stack arguments are read only from the CPU's own stack.
  uint32_t sp = v[4] >= stack_base_ && v[4] <= stack_end_ ? v[4] : stack_end_;
  return ServiceCall{number, ArgReader(v, reinterpret_cast<const uint32_t*>(uintptr_t(sp)),
                                       reinterpret_cast<const uint32_t*>(uintptr_t(stack_end_)))};
}

void Cpu::finish(const ServiceCall& call) {
  // A service without a result leaves r0 and r1 as they were.
  if (!call.returns) return;
  write_reg(uc_, UC_ARM_REG_R0, uint32_t(call.result));
  write_reg(uc_, UC_ARM_REG_R1, uint32_t(call.result >> 32));
}

void Cpu::serve(uint32_t pc) {
  bool thumb = read_reg(uc_, UC_ARM_REG_CPSR) & kThumbBit;
  // PC is past the trapping instruction, so the number is its immediate: the low 8 bits of a Thumb
  // halfword or the low 24 bits of an ARM word.
  uint32_t number = thumb ? *reinterpret_cast<const uint16_t*>(uintptr_t(pc - 2)) & 0xFFu
                          : *reinterpret_cast<const uint32_t*>(uintptr_t(pc - 4)) & 0xFFFFFFu;
  ServiceCall call = read_call(number);
  ++services_;
  // The index is taken before the service, which may run nested calls that push and pop levels.
  size_t level = levels_.size() - 1;
  if (host_.guarded([&] { host_.service(*this, call); })) {
    finish(call);
    return;
  }
  if (resumed_) {  // the registers are the setjmp's now
    resumed_ = false;
    return;
  }
  // Stopping the engine returns control to call's loop, which sees the flag and passes the unwind
  // on.
  levels_[level].abandoned = true;
  uc_emu_stop(uc_);
}

uint32_t Cpu::reg(int n) const { return read_reg(uc_, UC_ARM_REG_R0 + n); }

JumpContext Cpu::jump_context() const {
  JumpContext c{};
  c.sp = read_reg(uc_, UC_ARM_REG_SP);
  c.lr = read_reg(uc_, UC_ARM_REG_LR);
  c.pc = read_reg(uc_, UC_ARM_REG_PC);
  for (int i = 0; i < 8; ++i) c.r4_r11[i] = read_reg(uc_, kR4ToR11[i]);
  return c;
}

void Cpu::resume(const JumpContext& c, uint32_t value) {
  uint32_t sp = read_reg(uc_, UC_ARM_REG_SP);
  // The target frame must lie between the current SP and this level's stack top, that is, in a
  // frame of this level that is still live.
  if (levels_.empty() || c.sp < sp || c.sp > levels_.back().stack_top)
    host_.fault("longjmp to " + hex(c.pc) + " with a stack that is no longer the program's");
  for (int i = 0; i < 8; ++i) write_reg(uc_, kR4ToR11[i], c.r4_r11[i]);
  write_reg(uc_, UC_ARM_REG_SP, c.sp);
  write_reg(uc_, UC_ARM_REG_LR, c.lr);
  // As with longjmp, a value of 0 arrives as 1.
  write_reg(uc_, UC_ARM_REG_R0, value ? value : 1);
  write_reg(uc_, UC_ARM_REG_PC, c.pc);
  // The host's guarded then returns false, and serve or call see resumed_ and keep the registers
  // set here.
  resumed_ = true;
  host_.unwind();
  std::abort();
}

// --- hooks --------------------------------------------------------------------------------------

void Cpu::on_interrupt(uc_struct* uc, uint32_t intno, void* self) {
  auto& cpu = *static_cast<Cpu*>(self);
  uint32_t pc = read_reg(uc, UC_ARM_REG_PC);
  if (intno == kSwi) return cpu.serve(pc);
  cpu.levels_.back().fault = "CPU exception " + std::to_string(intno) + " at " + hex(pc);
  uc_emu_stop(uc);
}

// Counts block bytes divided by four as instructions.
void Cpu::on_block(uc_struct*, uint64_t, uint32_t size, void* self) { static_cast<Cpu*>(self)->instructions_ += size / 4; }

bool Cpu::on_memory(uc_struct* uc, int type, uint64_t address, int, int64_t, void* self) {
  auto& cpu = *static_cast<Cpu*>(self);
  uint32_t at = uint32_t(address);
  const char* what = nullptr;
  switch (type) {
    case UC_MEM_READ_UNMAPPED:
    case UC_MEM_WRITE_UNMAPPED:
      // Returning true makes the engine retry the access on the new mapping.
      if (cpu.map_on_demand(at)) return true;
      what = type == UC_MEM_READ_UNMAPPED ? "read of unmapped memory" : "write to unmapped memory";
      break;
    case UC_MEM_WRITE_PROT:
      what = "write to read-only memory";
      break;
    case UC_MEM_READ_PROT:
      what = "read of unreadable memory";
      break;
    default:
      // Fetch faults return false, so uc_emu_start fails with a fetch error and call treats it as
      // a branch out.
      return false;  // a fetch outside the code: the run asks branch_out
  }
  std::string text = cpu.host_.bad_access(type == UC_MEM_WRITE_UNMAPPED || type == UC_MEM_WRITE_PROT, at);
  if (text.empty()) text = std::string(what) + " at " + hex(at) + " (pc " + hex(read_reg(uc, UC_ARM_REG_PC)) + ")";
  // An access to the guard page below the stack overrides any other description.
  if (at < cpu.stack_base_ && at >= cpu.stack_base_ - kPage) text = "ARM stack overflow (pc " + hex(read_reg(uc, UC_ARM_REG_PC)) + ")";
  cpu.levels_.back().fault = text;
  return false;
}

// Maps the host's memory around `address` at the same address, as far as the host range holding
// it reaches, up to the chunk around it and short of what is mapped already.
bool Cpu::map_on_demand(uint32_t address) {
  auto range = host_range_at(address);
  if (!range || !range->read) return false;
  // The range is clipped to the 1 MiB chunk holding the address: 0x00234567 gives 0x00200000 to
  // 0x00300000, further cut by the host range and kTop.
  uint64_t begin = std::max<uint64_t>(range->begin, address & ~(kChunk - 1));
  uint64_t end = std::min<uint64_t>({range->end, (uint64_t(address) & ~uint64_t(kChunk - 1)) + kChunk, kTop});
  // upper_bound finds the first range starting above the address, and the one before it may
  // contain the address or end below it.
  auto next = mapped_.upper_bound(address);
  if (next != mapped_.end()) end = std::min<uint64_t>(end, next->first);
  if (next != mapped_.begin()) {
    auto prev = std::prev(next);
    if (prev->second > address) return false;  // mapped already: not a fault of this kind
    begin = std::max<uint64_t>(begin, prev->second);
  }
  // begin is rounded down and end rounded up to whole pages.
  begin &= ~uint64_t(kPage - 1);
  end = (end + kPage - 1) & ~uint64_t(kPage - 1);
  if (begin >= end) return false;
  // A range is writable only where the host range allows writes.
  uint32_t prot = UC_PROT_READ | (range->write ? UC_PROT_WRITE : 0);
  if (uc_mem_map_ptr(uc_, begin, size_t(end - begin), prot, reinterpret_cast<void*>(uintptr_t(begin))) != UC_ERR_OK)
    return false;
  mapped_[uint32_t(begin)] = uint32_t(end);
  return true;
}

}  // namespace sim::arm
