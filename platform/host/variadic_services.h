// The variadic services in the form that reads the arguments after its fixed ones from an
// argument source (text/arg_source.h). svc_NAME(fixed..., ...) passes its own va_list to
// svc_NAME_args; a call from an ARM image reaches svc_NAME_args with the ARM registers and stack
// as the source. VariadicForm<number> names the form of each variadic service of the table; a
// variadic service without one does not compile.
#pragma once

#include <firmware/opaque.h>
#include <firmware/records.h>

#include <cstddef>

#include "service_numbers.h"
#include "text/arg_source.h"

int svc_sprintf_args(char* buf, const char* fmt, sim::ArgSource& rest);
int svc_snprintf_args(char* buf, size_t n, const char* fmt, sim::ArgSource& rest);
int svc_sscanf_args(const char* s, const char* fmt, sim::ArgSource& rest);
int svc_wsprintf_args(WSHDR* ws, const char* fmt, sim::ArgSource& rest);
// Reads the three words of the message record after msg.
void svc_GBS_SendMessage_args(int cepid, int msg, sim::ArgSource& rest);
// Reads the procedure's two arguments.
void svc_SUBPROC_args(void* proc, sim::ArgSource& rest);

namespace sim {

template <unsigned Number>
struct VariadicForm;

#define VARIADIC_FORM(name)                     \
  template <>                                   \
  struct VariadicForm<service::name> {          \
    static constexpr auto fn = &svc_##name##_args; \
  };
VARIADIC_FORM(sprintf)
VARIADIC_FORM(snprintf)
VARIADIC_FORM(sscanf)
VARIADIC_FORM(wsprintf)
VARIADIC_FORM(GBS_SendMessage)
VARIADIC_FORM(SUBPROC)
#undef VARIADIC_FORM

}  // namespace sim
