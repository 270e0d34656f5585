// Names compared as the phone's FAT does: without case, Latin and Cyrillic alike (code page 1251).
#pragma once

#include <string>
#include <string_view>

namespace sim {

std::string fold_case(std::string_view name);
bool same_name(std::string_view a, std::string_view b);
// Listing order: without case first, then by bytes so that the order is total.
bool name_before(std::string_view a, std::string_view b);
// DOS-style pattern with '*' (any run) and '?' (one character), without case. A pattern ending
// in ".*" also matches names without a dot, so "*.*" matches every name.
bool matches_mask(std::string_view name, std::string_view pattern);

}  // namespace sim
