/*
 * Turns UTF-8 into UTF-16, swaps each character found in kAccented for the byte at the same index
 * in kPlain, then encodes the result as code page 1251.
 */
#include "fold.h"

#include "text/codepage.h"

namespace dictgen {

namespace {

const std::u16string kAccented = u"áéěíóúůýčďňřšťžÁÉĚÍÓÚŮÝČĎŇŘŠŤŽ‐‑";
const std::string kPlain = "aeeiouuycdnrstzAEEIOUUYCDNRSTZ--";

}  // namespace

std::string fold_to_cp1251(const std::string& utf8) {
  std::u16string text = sim::utf16_from_utf8(utf8);
  for (char16_t& c : text) {
    size_t at = kAccented.find(c);
    if (at != std::u16string::npos) c = char16_t(kPlain[at]);
  }
  return sim::cp1251_from_utf16(text);
}

}  // namespace dictgen
