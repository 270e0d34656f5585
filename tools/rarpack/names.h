// Entry names beyond ASCII as the Windows archiver stores them: an 8-bit name, a zero byte and
// the name again in a compact 16-bit encoding, with the file header's flag 0x200.
#pragma once

#include <cstdint>
#include <string>

namespace rarpack {

constexpr uint16_t kFileUnicodeName = 0x200;

// The name field for `name`, whose 8-bit form is `name8` (the archiver's code page, '?' for
// what it cannot spell). The encoding takes runs from the 8-bit name where it can, as they are
// or with one correction under a shared high byte, and single characters otherwise.
std::string unicode_name_field(const std::string& name8, const std::u16string& name);

// UTF-8 to UTF-16; throws std::invalid_argument for text that is not UTF-8.
std::u16string utf16_from_utf8(const std::string& text);

}  // namespace rarpack
