/*
 * Builds the archiver's 16-bit name field and converts UTF-8 to UTF-16. unicode_name_field writes
 * the 8-bit name, a zero, the most common high byte, then a stream of operations that
 * CompactWriter packs two bits each into flag bytes. The operations copy runs from the 8-bit name
 * as they are or shifted by one correction under the high byte, or write single characters in one
 * or two bytes.
 */
#include "names.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace rarpack {

namespace {

// A run length is stored as count - 2 in seven bits, so runs go up to 0x7F + 2 = 129.
constexpr unsigned kMaxRun = 0x7F + 2;

// Writes operations two bits each into flag bytes that precede their data.
class CompactWriter {
 public:
  explicit CompactWriter(std::string& out) : out_(out) {}
  void op(unsigned code, std::initializer_list<uint8_t> data) {
    // used_ starts at 8, so the first op opens a flag byte. Each flag byte sits in front of the
    // data of its four ops.
    if (used_ == 8) {
      flag_at_ = out_.size();
      out_.push_back(0);
      used_ = 0;
    }
    used_ += 2;
    // The first op of a flag byte takes the top two bits: ops 3 then 0 give 0xC0.
    out_[flag_at_] = char(uint8_t(out_[flag_at_]) | code << (8 - used_));
    for (uint8_t b : data) out_.push_back(char(b));
  }

 private:
  std::string& out_;
  size_t flag_at_ = 0;
  unsigned used_ = 8;
};

}  // namespace

std::string unicode_name_field(const std::string& name8, const std::u16string& name) {
  // The high byte most characters beyond 255 share.
  std::map<unsigned, size_t> highs;
  for (char16_t c : name)
    if (c > 0xFF) ++highs[c >> 8];
  unsigned high = 0;
  size_t most = 0;
  // The map runs in ascending order and the test is strict, so on a tie the smaller high byte
  // wins.
  for (const auto& [h, n] : highs)
    if (n > most) high = h, most = n;

  std::string field = name8;
  field.push_back('\0');
  field.push_back(char(high));
  CompactWriter w(field);
  // Returns 0x100 past the end of name8, a value no byte can hold.
  auto byte8 = [&](size_t i) -> unsigned { return i < name8.size() ? uint8_t(name8[i]) : 0x100; };
  for (size_t i = 0; i < name.size();) {
    size_t same = 0, corrected = 0;
    while (i + same < name.size() && same < kMaxRun && name[i + same] == byte8(i + same)) ++same;
    // The correction is the low-byte difference modulo 256: with high byte 0x04, 'a' (0x61)
    // against U+0430 gives 0xCF.
    unsigned correction = (unsigned(name[i]) - byte8(i)) & 0xFF;
    while (i + corrected < name.size() && corrected < kMaxRun && byte8(i + corrected) < 0x100 &&
           name[i + corrected] == (high << 8 | ((byte8(i + corrected) + correction) & 0xFF)))
      ++corrected;
    // Runs shorter than 2 are written as single characters. A plain run is preferred over a
    // corrected one.
    if (same >= 2) {
      w.op(3, {uint8_t(same - 2)});
      i += same;
    } else if (corrected >= 2) {
      w.op(3, {uint8_t(0x80 | (corrected - 2)), uint8_t(correction)});
      i += corrected;
    } else {
      char16_t c = name[i++];
      // Op 0 writes a byte, op 1 writes a low byte under the shared high byte, and op 2 writes
      // both bytes.
      if (c <= 0xFF)
        w.op(0, {uint8_t(c)});
      else if ((c >> 8) == high)
        w.op(1, {uint8_t(c)});
      else
        w.op(2, {uint8_t(c), uint8_t(c >> 8)});
    }
  }
  return field;
}

std::u16string utf16_from_utf8(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    uint32_t c = uint8_t(text[i++]);
    // The lead byte decides how many continuation bytes follow. A byte of 0x80 to 0xBF cannot
    // start a character.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && more == 0) throw std::invalid_argument("not UTF-8");
    // The mask strips the lead byte's prefix bits: 0x7F for one byte, 0x3F, 0x1F or 0x0F for
    // longer forms.
    c &= 0x7F >> more;
    for (; more > 0; --more) {
      if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) throw std::invalid_argument("not UTF-8");
      c = c << 6 | (uint8_t(text[i++]) & 0x3F);
    }
    // Code points above 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
    // 0xDE00.
    if (c > 0xFFFF) {
      c -= 0x10000;
      out.push_back(char16_t(0xD800 | c >> 10));
      out.push_back(char16_t(0xDC00 | (c & 0x3FF)));
    } else {
      out.push_back(char16_t(c));
    }
  }
  return out;
}

}  // namespace rarpack
