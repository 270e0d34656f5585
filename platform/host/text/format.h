// The one formatter behind sprintf, snprintf and wsprintf: the C library's conversions plus the
// firmware's %t (8-bit text, code page 1251; %s is the same), %w (a wide string, WSHDR*) and
// %C (one 16-bit character).
#pragma once

#include <string>

#include "text/arg_source.h"

namespace sim {

// Formats into 16-bit characters; 8-bit text and %c are read as code page 1251. Since every
// byte has a character of its own there, an 8-bit caller gets its bytes back exactly with
// cp1251_from_utf16. A text argument below 0x10000 is not an address but a number of the
// language pack (language_pack.h), as the firmware's formatter takes it.
std::u16string format_text(const char* fmt, ArgSource& args);

}  // namespace sim
