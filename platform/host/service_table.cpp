// Fills the dispatch table the images jump through, from the one service table.
#include <firmware/opaque.h>
#include <firmware/records.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "../services/swi_numbers.h"
#include "phone.h"

extern "C" {
// Each service is declared weak, so one that no linked file defines has a null address, which the
// Table tests.
#define SVC(num, ref, ret, name, params) __attribute__((weak)) ret svc_##name params;
#include "../services/services.def"
#undef SVC
}

namespace sim {

namespace {

// One stub per service number, so a call of an absent service faults with its own number in hex.
template <unsigned N>
void missing_service() {
  char text[64];
  std::snprintf(text, sizeof text, "service 0x%X is not provided by the simulated phone", N);
  Phone::current().fault(text);
}

// Parallel arrays over the whole 16-bit number range; entries is what the images jump through.
// raised is indexed by the service's SWI_NUMBER, not by its number.
struct Table {
  void* entries[0x10000] = {};
  void* provided[0x10000] = {};  // the phone's function, or null
  void* missing[0x10000] = {};   // what a call of an absent service runs
  bool raised[0x10000] = {};     // a provided service's number as a phone stub raises it
  std::map<std::string, unsigned> numbers;
  Table() {
#define SVC(num, ref, ret, name, params)                                                       \
  provided[num] = svc_##name != nullptr ? reinterpret_cast<void*>(&svc_##name) : nullptr;      \
  missing[num] = reinterpret_cast<void*>(&missing_service<num>);                               \
  entries[num] = provided[num] ? provided[num] : missing[num];                                 \
  raised[SWI_NUMBER(name, num)] = provided[num] != nullptr;                                    \
  numbers[#name] = num;
#include "../services/services.def"
#undef SVC
  }
};

// Built once on first use and shared by every Phone, so make_absent changes entries for all of
// them until restore_services runs.
Table& table() {
  static Table t;
  return t;
}

}  // namespace

void* const* Phone::service_table() { return table().entries; }

bool Phone::provides(unsigned number) {
  // A number also counts as provided when it is the SWI number of a provided service.
  return number < 0x10000 && (table().provided[number] || table().raised[number]);
}

void* Phone::service_address(unsigned number) const {
  // All ones marks a service that is not provided or has been made absent on this phone.
  if (number >= 0x10000 || !table().provided[number] || absent_.count(number))
    return reinterpret_cast<void*>(uintptr_t(-1));
  return table().provided[number];
}

bool Phone::make_absent(const std::string& name) {
  auto it = table().numbers.find(name);
  if (it == table().numbers.end()) return false;
  absent_.insert(it->second);
  // provided keeps the function, so restore_services can put it back.
  table().entries[it->second] = table().missing[it->second];
  return true;
}

void Phone::restore_services() {
  for (unsigned number : absent_)
    table().entries[number] = table().provided[number] ? table().provided[number] : table().missing[number];
  absent_.clear();
}

}  // namespace sim
