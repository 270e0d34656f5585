// Declarations of every firmware service, from the one service table.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "opaque.h"
#include "records.h"

extern "C" {
#define SVC(num, ref, ret, name, params) ret name params;
#include "../../services/services.def"
#undef SVC
}
