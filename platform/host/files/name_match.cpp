/*
 * Compares, orders and mask-matches phone file names without case, folding every byte through
 * cp1251_lower. same_name and wildcard_match fold byte by byte as they compare, while name_before
 * folds whole copies with fold_case. matches_mask runs wildcard_match and, for a pattern ending in
 * ".*", tries again without that ending on names that have no dot.
 */
#include "name_match.h"

#include "../text/codepage.h"

namespace sim {

namespace {

bool same_char(char a, char b) {
  return cp1251_lower(static_cast<uint8_t>(a)) == cp1251_lower(static_cast<uint8_t>(b));
}

// Backtracking over the last '*' only: linear for the patterns programs use.
bool wildcard_match(std::string_view name, std::string_view pattern) {
  // star holds the position of the last '*' seen, and resume holds the name position it was tried
  // from. On a mismatch the star takes one more name byte and matching restarts after it. For
  // "ab.c" against "*.c" the star takes 0, then 1, then 2 bytes before ".c" matches.
  size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || (pattern[p] != '*' && same_char(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string fold_case(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(cp1251_lower(static_cast<uint8_t>(c)));
  return out;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same_char(a[i], b[i])) return false;
  return true;
}

bool name_before(std::string_view a, std::string_view b) {
  std::string fa = fold_case(a), fb = fold_case(b);
  if (fa != fb) return fa < fb;
  return a < b;
}

bool matches_mask(std::string_view name, std::string_view pattern) {
  if (wildcard_match(name, pattern)) return true;
  // For "readme" against "*.*" the first match fails for want of a dot, and then "*" alone
  // matches.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return wildcard_match(name, pattern.substr(0, pattern.size() - 2));
  return false;
}

}  // namespace sim
