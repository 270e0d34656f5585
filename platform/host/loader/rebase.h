// Moving a host image (a 32-bit x86 shared object) to another link address before it is mapped.
//
// Every host image is linked at its own place in the program window, and the host's dynamic
// loader maps it there when that range is free. A second copy of a running program (or an image
// whose place is taken) is moved first: its headers, dynamic table, symbols and every word a
// relative relocation fixes up are shifted to the new address, so the host's loader honours that
// address instead. Debugging line tables cannot be shifted; a moved copy hides them (a sanitizer
// report names the function, without a line, rather than a wrong line).
//
// Only what our image link produces is understood (REL relocations of the kinds below, the usual
// dynamic tags); anything else is refused with a reason, never moved half.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

// The page-aligned range the image's load segments are linked at.
struct LinkedRange {
  uint32_t begin = 0;
  uint32_t end = 0;
};

// false, with `error`, when `bytes` is not a 32-bit x86 shared object.
bool linked_range(std::string_view bytes, LinkedRange& out, std::string& error);

// Links `bytes` anew at `base` (page-aligned). false, with `error`, when it cannot be moved.
bool rebase_image(std::string& bytes, uint32_t base, std::string& error);

}  // namespace sim
