// The service table as an ARM image reaches it: every row of services.def under the number its
// stub's svc carries, with a thunk that reads the row's parameters from the ARM registers and
// stack by their types, calls the host's implementation and leaves its result in r0 (and r1).
// Variadic services read what follows through their argument-source form (variadic_services.h).
// A few services need the CPU itself (setjmp).
#pragma once

#include <cstdint>

#include "arm/arm_cpu.h"

namespace sim::arm {

struct ServiceEntry {
  unsigned row;  // the service's number in the table
  void (*thunk)(void* implementation, ServiceCall& call, Cpu& cpu);
};

// The service an svc instruction with this number calls; nullptr when none.
const ServiceEntry* service_for_svc(uint32_t number);

// The service whose implementation lies at `code` in the table given: an address the program
// was handed (the release function, SEQKILLER ...) and calls. nullptr when none.
const ServiceEntry* service_at(void* const* table, const void* code);

}  // namespace sim::arm
