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

}  // namespace

void* const* Phone::service_table() {
  static void* table[0x10000];
  static const bool filled = [] {
#define SVC(num, ref, ret, name, params)                                                    \
  table[num] = svc_##name != nullptr ? reinterpret_cast<void*>(&svc_##name)                 \
                                     : reinterpret_cast<void*>(&missing_service<num>);
#include "../services/services.def"
#undef SVC
    return true;
  }();
  (void)filled;
  return table;
}

}  // namespace sim
