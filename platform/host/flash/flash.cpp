/*
 * map_once reserves the whole window read-only at its fixed address and takes over SIGSEGV. It
 * then fills in the pictures, identity area and service table through write, which makes only the
 * touched pages writable for the copy. Reads of the window then succeed directly. Calls and writes
 * fault, and on_fault either plays a call to an entry point or passes the signal on to the action
 * it replaced.
 */
#include "flash/flash.h"

#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <firmware/records.h>

#include "flash/entry_points.h"
#include "flash/identity.h"
#include "images/builtin_pictures.h"
#include "phone.h"

namespace sim::flash {

namespace {

struct sigaction g_previous;

uintptr_t page_of(uintptr_t a) { return a & ~uintptr_t(sysconf(_SC_PAGESIZE) - 1); }

// A call into the window (the instruction pointer is the faulting address) runs the entry point
// there as a function would run: result in EAX, back to the return address on the stack.
// Everything else in the window is a fault of the program that did it.
void on_fault(int sig, siginfo_t* info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (!inside(info->si_addr)) {
    // Not ours: as if this handler were not there.
    if (g_previous.sa_flags & SA_SIGINFO && g_previous.sa_sigaction) {
      g_previous.sa_sigaction(sig, info, context);
      return;
    }
    if (g_previous.sa_handler != SIG_IGN && g_previous.sa_handler != SIG_DFL) {
      g_previous.sa_handler(sig);
      return;
    }
    signal(sig, SIG_DFL);
    return;  // the instruction faults again, now with the default action
  }
  greg_t* regs = uc->uc_mcontext.gregs;
  char where[16];
  std::snprintf(where, sizeof where, "0x%08X", unsigned(address));
  // On a call, the instruction pointer is itself the faulting address. When the two differ, an
  // instruction elsewhere touched the readable window, which means it wrote there.
  if (uintptr_t(regs[REG_EIP]) != address)
    Phone::current().fault(std::string("write to the phone's flash at ") + where);
  const EntryPoint* entry = entry_point_at(address);
  if (!entry) Phone::current().fault(std::string("call into the phone's flash at ") + where + ", which is no entry point");
  auto* stack = reinterpret_cast<uint32_t*>(regs[REG_ESP]);
  // A 32-bit call leaves the return address at stack[0] and the argument words above it, so
  // stack[1] to stack[4] go to the entry.
  regs[REG_EAX] = greg_t(entry->run(stack[1], stack[2], stack[3], stack[4]));
  regs[REG_EIP] = greg_t(stack[0]);
  // Popping the return address completes the emulated return, and the caller still removes its own
  // arguments.
  regs[REG_ESP] += 4;
}

void put_pictures() {
  uintptr_t pixels = kPixels;
  for (int number : builtin_picture_numbers()) {
    const Picture* pic = builtin_picture(number);
    PIT_ENTRY entry{};
    entry.w = uint16_t(pic->width);
    entry.h = uint16_t(pic->height);
    entry.format = IMG_RGB565;
    entry.pixels = uint32_t(pixels - kBase);
    write(kPictureTable + uintptr_t(number) * kPictureEntrySize, &entry, sizeof entry);
    size_t bytes = pic->pixels.size() * sizeof(uint16_t);
    write(pixels, pic->pixels.data(), bytes);
    // Each picture's pixels start on a 4-byte boundary: 3 pixels, 6 bytes, move pixels on by 8.
    pixels += (bytes + 3) & ~size_t(3);
  }
}

void put_service_table() {
  uint32_t words[kServiceTableWords];
  for (unsigned n = 0; n < kServiceTableWords; ++n) words[n] = service_table_word(n);
  write(kServiceTable, words, sizeof words);
}

void map_once() {
  void* at = mmap(reinterpret_cast<void*>(kBase), kEnd - kBase, PROT_READ,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE, -1, 0);
  if (at != reinterpret_cast<void*>(kBase)) {
    std::fprintf(stderr,
                 "phone: the addresses 0x%08X to 0x%08X, where the phone keeps its flash, are taken in "
                 "this process; the simulated phone cannot run here\n",
                 unsigned(kBase), unsigned(kEnd - 1));
    std::abort();
  }
  struct sigaction sa {};
  sa.sa_sigaction = on_fault;
  sa.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, &g_previous);
  put_pictures();
  put_identity();
  put_service_table();
}

}  // namespace

void map() {
  // A function-local static runs map_once once per process, however many phones or threads call
  // map.
  static const bool mapped = (map_once(), true);
  (void)mapped;
}

uint32_t service_table_word(unsigned n) {
  // Word n is nonzero when the phone provides service n or object 0x8000 + n; word 5 is then
  // kServiceCode + 80.
  if (n >= kServiceTableWords || !(Phone::provides(n) || Phone::provides(0x8000 + n))) return 0;
  return uint32_t(kServiceCode + n * kServiceCodeSize);
}

void write(uintptr_t address, const void* bytes, size_t size) {
  if (size == 0) return;
  // last is one past the page that holds the final byte, so a write across a page boundary unlocks
  // both pages.
  uintptr_t first = page_of(address), last = page_of(address + size - 1) + uintptr_t(sysconf(_SC_PAGESIZE));
  mprotect(reinterpret_cast<void*>(first), last - first, PROT_READ | PROT_WRITE);
  std::memcpy(reinterpret_cast<void*>(address), bytes, size);
  mprotect(reinterpret_cast<void*>(first), last - first, PROT_READ);
}

}  // namespace sim::flash
