// Host implementations of the firmware services: svc_<name>, with the signature of the one
// service table. A service without an implementation stops the run with a fault naming the
// program and the service number.
#pragma once

#include <firmware/opaque.h>
#include <firmware/records.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

extern "C" {
#define SVC(num, ref, ret, name, params) ret svc_##name params;
#include "../services/services.def"
#undef SVC
}
