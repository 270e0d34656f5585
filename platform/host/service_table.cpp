// Fills the dispatch table the images jump through, from the one service table.
#include <firmware/opaque.h>
#include <firmware/records.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "phone.h"

extern "C" {
#define SVC(num, ref, ret, name, params) __attribute__((weak)) ret svc_##name params;
#include "../services/services.def"
#undef SVC
}

namespace sim {

namespace {

template <unsigned N>
void missing_service() {
  char text[64];
  std::snprintf(text, sizeof text, "service 0x%X is not provided by the simulated phone", N);
  Phone::current().fault(text);
}

struct Table {
  void* entries[0x10000] = {};
  bool provided[0x10000] = {};
  Table() {
#define SVC(num, ref, ret, name, params)                                                         \
  entries[num] = svc_##name != nullptr ? reinterpret_cast<void*>(&svc_##name)                    \
                                       : reinterpret_cast<void*>(&missing_service<num>);         \
  provided[num] = svc_##name != nullptr;
#include "../services/services.def"
#undef SVC
  }
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

void* const* Phone::service_table() { return table().entries; }

bool Phone::provides(unsigned number) { return number < 0x10000 && table().provided[number]; }

}  // namespace sim
