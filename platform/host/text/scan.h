// The scanner behind sscanf: the C library's conversions, each target pointer read from an
// argument source, so that host and ARM callers go through the same code.
#pragma once

#include "text/arg_source.h"

namespace sim {

// As sscanf: the number of targets assigned, or -1 when the input ended before the first
// conversion.
int scan_text(const char* input, const char* fmt, ArgSource& targets);

}  // namespace sim
