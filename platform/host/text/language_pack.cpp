#include "language_pack.h"

#include "codepage.h"

namespace sim {

std::u16string language_pack_text(unsigned number) { return utf16_from_cp1251("LGP#" + std::to_string(number)); }

}  // namespace sim
