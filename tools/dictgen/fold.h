// The word list is 8-bit text in code page 1251, which has no Latin letters with accents: Czech
// letters are folded to their plain Latin letters (á->a, č->c, ř->r, ů->u ...), so that a word
// typed without accents is found.
#pragma once

#include <string>

namespace dictgen {

// UTF-8 in, code page 1251 out: Czech letters folded, the typographic hyphens made '-',
// characters that have no place in code page 1251 become '?'.
std::string fold_to_cp1251(const std::string& utf8);

}  // namespace dictgen
