// Writes bits most significant first, as the RAR 2.9 decoder reads them.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rarpack {

class BitWriter {
 public:
  void put(uint32_t value, unsigned bits) {
    assert(bits <= 24 && (bits == 24 || value < (1u << bits)));
    acc_ = acc_ << bits | value;
    count_ += bits;
    while (count_ >= 8) {
      count_ -= 8;
      bytes_.push_back(uint8_t(acc_ >> count_));
    }
    acc_ &= (1u << count_) - 1;
  }
  // Pads with zero bits up to the next byte boundary.
  void align() {
    if (count_) put(0, 8 - count_);
  }
  size_t bit_count() const { return bytes_.size() * 8 + count_; }
  // The bytes written so far, the last one padded.
  std::vector<uint8_t> finish() {
    align();
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t acc_ = 0;
  unsigned count_ = 0;
};

}  // namespace rarpack
