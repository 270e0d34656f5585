#include "arm/arm_services.h"

#include <firmware/opaque.h>
#include <firmware/records.h>

#include <cstdarg>
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "service_numbers.h"
#include "svc.h"
#include "variadic_services.h"
#include "../services/swi_numbers.h"

namespace sim::arm {

namespace {

// Services that work on the CPU itself rather than through the host's implementation.
template <unsigned Number>
struct CpuForm {
  static constexpr bool exists = false;
};

// setjmp keeps the program's own context; the phone's longjmp (a PNG decoder's error) resumes it.
template <>
struct CpuForm<service::setjmp> {
  static constexpr bool exists = true;
  static_assert(sizeof(JumpContext) <= sizeof(PNG_STRUCT::jmpbuf), "the program's setjmp buffer holds the context");
  static void run(void*, ServiceCall& call, Cpu& cpu) {
    auto* env = call.args.get<JumpContext*>();
    *env = cpu.jump_context();
    call.set_result(0);
  }
};

template <unsigned Number, class Signature>
struct Thunk;

template <unsigned Number, class R, class... P>
struct Thunk<Number, R(P...)> {
  static void run(void* implementation, ServiceCall& call, Cpu&) {
    auto fn = reinterpret_cast<R (*)(P...)>(implementation);
    std::tuple<P...> args{call.args.get<P>()...};  // read in order
    if constexpr (std::is_void_v<R>)
      std::apply(fn, args);
    else
      call.set_result(std::apply(fn, args));
  }
};

// The host's implementation of a variadic service takes a va_list; its argument-source form
// is called instead, on the same fixed arguments.
template <unsigned Number, class R, class... P>
struct Thunk<Number, R(P..., ...)> {
  static void run(void*, ServiceCall& call, Cpu&) {
    std::tuple<P..., ArgSource&> args{call.args.get<P>()..., call.args};
    if constexpr (std::is_void_v<R>)
      std::apply(VariadicForm<Number>::fn, args);
    else
      call.set_result(std::apply(VariadicForm<Number>::fn, args));
  }
};

template <unsigned Number, class Signature>
constexpr ServiceEntry entry() {
  if constexpr (CpuForm<Number>::exists)
    return {Number, &CpuForm<Number>::run};
  else
    return {Number, &Thunk<Number, Signature>::run};
}

const ServiceEntry kEntries[] = {
#define SVC(num, ref, ret, name, params) entry<num, decltype(svc_##name)>(),
#include "../services/services.def"
#undef SVC
};

struct SvcTable {
  const ServiceEntry* by_svc[0x10000] = {};
};

const SvcTable& svc_table() {
  static const SvcTable table = [] {
    SvcTable t;
    const ServiceEntry* e = kEntries;
#define SVC(num, ref, ret, name, params) t.by_svc[SWI_NUMBER(name, num)] = e++;
#include "../services/services.def"
#undef SVC
    return t;
  }();
  return table;
}

}  // namespace

const ServiceEntry* service_for_svc(uint32_t number) { return number < 0x10000 ? svc_table().by_svc[number] : nullptr; }

const ServiceEntry* service_at(void* const* table, const void* code) {
  for (const ServiceEntry& e : kEntries)
    if (table[e.row] == code) return &e;
  return nullptr;
}

}  // namespace sim::arm
