#include "encoder15.h"

#include <algorithm>
#include <array>
#include <optional>

#include "bit_writer.h"
#include "match_finder.h"

namespace rarpack {

namespace {

// A fixed code: ascending 16-bit limits and bases indexed by bit count.
struct FixedCode {
  unsigned start;
  std::vector<uint32_t> limits;
  std::array<int, 13> bases;
};

const FixedCode kLen1{2, {0x8000, 0xA000, 0xC000, 0xD000, 0xE000, 0xEA00, 0xEE00, 0xF000, 0xF200, 0xF200, 0xFFFF},
                      {0, 0, 0, 2, 3, 5, 7, 11, 16, 20, 24, 32, 32}};
const FixedCode kLen2{3, {0xA000, 0xC000, 0xD000, 0xE000, 0xEA00, 0xEE00, 0xF000, 0xF200, 0xF240, 0xFFFF},
                      {0, 0, 0, 0, 5, 7, 9, 13, 18, 22, 26, 34, 36}};
const FixedCode kPlace0{4, {0x8000, 0xC000, 0xE000, 0xF200, 0xF200, 0xF200, 0xF200, 0xF200, 0xFFFF},
                        {0, 0, 0, 0, 0, 8, 16, 24, 33, 33, 33, 33, 33}};
const FixedCode kPlace1{5, {0x2000, 0xC000, 0xE000, 0xF000, 0xF200, 0xF200, 0xF7E0, 0xFFFF},
                        {0, 0, 0, 0, 0, 0, 4, 44, 60, 76, 80, 80, 127}};
const FixedCode kPlace2{5, {0x1000, 0x2400, 0x8000, 0xC000, 0xFA00, 0xFFFF, 0xFFFF, 0xFFFF},
                        {0, 0, 0, 0, 0, 0, 2, 7, 53, 117, 233, 0, 0}};
const FixedCode kPlace3{6, {0x0800, 0x2400, 0xEE00, 0xFE80, 0xFFFF, 0xFFFF, 0xFFFF},
                        {0, 0, 0, 0, 0, 0, 0, 2, 16, 218, 251, 0, 0}};
const FixedCode kPlace4{8, {0xFF00, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}};

// Short-match codes, top-aligned in 8 bits; the length of entry 1 (first set) or 3 (second set)
// depends on Buf60, which this encoder never toggles.
constexpr uint8_t kShortBits1[15] = {1, 3, 4, 4, 5, 6, 7, 8, 8, 4, 4, 5, 6, 6, 4};
constexpr uint8_t kShortCodes1[15] = {0x00, 0xA0, 0xD0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF, 0xC0, 0x80, 0x90, 0x98, 0x9C, 0xB0};
constexpr uint8_t kShortBits2[15] = {2, 3, 3, 3, 4, 4, 5, 6, 6, 4, 4, 5, 6, 6, 4};
constexpr uint8_t kShortCodes2[15] = {0x00, 0x40, 0x60, 0xA0, 0xD0, 0xE0, 0xF0, 0xF8, 0xFC, 0xC0, 0x80, 0x90, 0x98, 0x9C, 0xB0};
constexpr unsigned kRepeatLast = 9, kOldDistBase = 9;

struct Bits {
  uint32_t value;
  unsigned count;
};

// The code that makes the decoder's fixed-code read give `v` whatever bits follow it; none when
// the code cannot express v.
std::optional<Bits> encode_num(int v, const FixedCode& c) {
  uint32_t low = 0;
  for (size_t i = 0; i < c.limits.size(); ++i) {
    unsigned bits = c.start + unsigned(i);
    if (bits > 12) break;
    uint32_t high = c.limits[i] == 0xFFFF ? 0x10000 : c.limits[i];
    unsigned shift = 16 - bits;
    int offset = v - c.bases[bits];
    if (offset >= 0 && (low & ((1u << shift) - 1)) == 0 && low < high &&
        (uint32_t(offset) + 1) << shift <= high - low)
      return Bits{(low >> shift) + uint32_t(offset), bits};
    low = c.limits[i];
  }
  return std::nullopt;
}

constexpr uint32_t kMaxDistance = 0x7FFF;  // 8 high bits from an ordering, 7 low bits

// The decoder's adaptive state, kept in step.
class State15 {
 public:
  State15() {
    for (int i = 0; i < 256; ++i) {
      ch_set_[i] = ch_set_b_[i] = i << 8;
      ch_set_c_[i] = ((256 - i) & 0xFF) << 8;
      ch_set_a_[i] = place_a_[i] = i;
    }
    renumber(ch_set_b_, to_place_b_);
  }

  std::vector<uint8_t> pack(const std::vector<uint8_t>& data, Encoder15Stats& stats) {
    stats_ = &stats;
    MatchFinder finder(0x8000, 32, true);
    std::vector<Token> tokens;
    RecentDistances recent;
    finder.parse(data, 0, tokens, recent);
    if (!data.empty()) new_flag_byte(8);
    size_t pos = 0;
    for (const Token& t : tokens) {
      if (!t.is_literal() && (short_step(t.length, t.distance) || long_match(t.length, t.distance))) {
        pos += t.length;
        continue;
      }
      for (size_t end = pos + std::max<uint32_t>(t.length, 1); pos < end; ++pos) literal(data[pos]);
    }
    finish_flag_byte();
    BitWriter w;
    for (const Bits& b : pieces_)
      if (b.count) w.put(b.value, b.count);
    for (int i = 0; i < 4; ++i) w.put(0, 8);  // readers fetch ahead of the last code
    return w.finish();
  }

 private:
  // Gives every entry of an ordering a counter by its quarter-eighth and restarts the places.
  static void renumber(std::array<int, 256>& set, std::array<int, 256>& next) {
    for (int i = 0; i < 256; ++i) set[i] = (set[i] & ~0xFF) | (7 - i / 32);
    next.fill(0);
    for (int i = 6; i >= 0; --i) next[i] = (7 - i) * 32;
  }
  // The decoder's step after reading place p: the entry moves towards the front.
  static int move_forward(std::array<int, 256>& set, std::array<int, 256>& next, int p, int limit) {
    for (;;) {
      int e = set[p];
      int q = next[e & 0xFF]++;
      ++e;
      if ((limit ? (e & 0xFF) >= limit : (e & 0xFF) == 0)) {
        renumber(set, next);
        continue;
      }
      set[p] = set[q];
      set[q] = e;
      return e;
    }
  }
  static int place_of(const std::array<int, 256>& set, int value) {
    for (int p = 0; p < 256; ++p)
      if ((set[p] >> 8) == value) return p;
    return -1;
  }

  void put(Bits b) { pieces_.push_back(b); }

  // Flag bytes are read before the steps they steer, so their code is filled in once the
  // eight steps are known.
  void new_flag_byte(int count) {
    finish_flag_byte();
    flag_piece_ = pieces_.size();
    put({0, 0});
    flag_value_ = 0;
    flag_used_ = 0;
    flags_cnt_ = count;
  }
  void finish_flag_byte() {
    if (flag_piece_ == kNone) return;
    int p = place_of(ch_set_c_, flag_value_);
    pieces_[flag_piece_] = *encode_num(p, kPlace2);
    move_forward(ch_set_c_, to_place_c_, p, 0);
    flag_piece_ = kNone;
    ++stats_->flag_bytes;
  }
  void flag(bool bit) {
    if (--flags_cnt_ < 0) new_flag_byte(7);
    if (bit) flag_value_ |= 0x80 >> flag_used_;
    ++flag_used_;
  }
  // Flag bits that select a step: "1" for the favoured of literal and long match, "01" for the other.
  void select(bool want_long) {
    bool long_favoured = nlzb_ > nhfb_;
    if (want_long == long_favoured) {
      flag(true);
    } else {
      flag(false);
      flag(true);
    }
  }

  const FixedCode& literal_code() const {
    return avr_plc_ >= 0x7600 ? kPlace4 : avr_plc_ >= 0x5E00 ? kPlace3 : avr_plc_ >= 0x3600 ? kPlace2
                                        : avr_plc_ >= 0xE00  ? kPlace1 : kPlace0;
  }

  void literal(uint8_t byte) {
    int p = place_of(ch_set_, byte);
    if (st_mode_) {
      std::optional<Bits> code = encode_num(p + 1, literal_code());
      if (code) {
        put(*code);
      } else {
        leave_literal_mode();
        literal(byte);
        return;
      }
    } else {
      select(false);
      put(*encode_num(p, literal_code()));
      if (num_huf_++ >= 16 && flags_cnt_ == 0) {
        st_mode_ = true;
        ++stats_->literal_mode_entries;
      }
    }
    avr_plc_ += p;
    avr_plc_ -= avr_plc_ >> 8;
    nhfb_ += 16;
    if (nhfb_ >= 0x100) {
      nhfb_ = 0x90;
      nlzb_ >>= 1;
    }
    move_forward(ch_set_, to_place_, p, 0xA2);
    ++stats_->literals;
  }

  // The escape: place 0 read with the top bits clear, then a set bit.
  void leave_literal_mode() {
    put(*encode_num(0, literal_code()));
    put({1, 1});
    st_mode_ = false;
    num_huf_ = 0;
    ++stats_->literal_mode_exits;
  }

  std::optional<Bits> length_code(int n) const {
    if (avr_ln2_ >= 122) return encode_num(n, kLen2);
    if (avr_ln2_ >= 64) return encode_num(n, kLen1);
    if (n < 8) return Bits{1, unsigned(n) + 1};
    if (n < 256) return Bits{uint32_t(n), 16};
    return std::nullopt;
  }
  const FixedCode& place_code_b() const {
    return avr_plc_b_ >= 0x2900 ? kPlace2 : avr_plc_b_ >= 0x700 ? kPlace1 : kPlace0;
  }

  // Codes a match as a long match when the form reaches it; false leaves the bytes to literals.
  bool long_match(uint32_t length, uint32_t d) {
    if (d > kMaxDistance) return false;
    int n = int(length) - 3 - (d >= uint32_t(max_dist3_)) - (d <= 256 ? 8 : 0);
    if (n < 0) return false;
    int p = place_of(ch_set_b_, int(d >> 7));
    std::optional<Bits> len = length_code(n), place = encode_num(p, place_code_b());
    if (!len || !place) return false;
    if (st_mode_) leave_literal_mode();
    select(true);
    num_huf_ = 0;
    nlzb_ += 16;
    if (nlzb_ >= 0x100) {
      nlzb_ = 0x90;
      nhfb_ >>= 1;
    }
    int a2 = avr_ln2_;
    put(*len);
    avr_ln2_ += n;
    avr_ln2_ -= avr_ln2_ >> 5;
    put(*place);
    avr_plc_b_ += p;
    avr_plc_b_ -= avr_plc_b_ >> 8;
    move_forward(ch_set_b_, to_place_b_, p, 0);
    put({d & 0x7F, 7});
    int a3 = avr_ln3_;
    if (n != 1 && n != 4) {
      if (n == 0 && int(d) <= max_dist3_) {
        ++avr_ln3_;
        avr_ln3_ -= avr_ln3_ >> 8;
      } else if (avr_ln3_ > 0) {
        --avr_ln3_;
      }
    }
    max_dist3_ = (a3 > 0xB0 || (avr_plc_ >= 0x2A00 && a2 < 0x40)) ? 0x7F00 : 0x2001;
    record(length, d);
    ++stats_->long_matches;
    return true;
  }

  void record(uint32_t length, uint32_t d) {
    old_dist_[old_dist_ptr_] = d;
    old_dist_ptr_ = (old_dist_ptr_ + 1) & 3;
    last_length_ = length;
    last_dist_ = d;
  }

  // Starts a short step ("00" flags); after two repeats of the last match in a row a single
  // bit says whether it is a third.
  bool begin_short(bool repeat_last) {
    if (st_mode_) leave_literal_mode();
    flag(false);
    flag(false);
    num_huf_ = 0;
    if (lcount_ == 2) {
      put({repeat_last ? 1u : 0u, 1});
      if (repeat_last) return true;
      lcount_ = 0;
    }
    return false;
  }
  void short_code(unsigned l) {
    bool first = avr_ln1_ < 37;
    unsigned bits = first ? kShortBits1[l] : kShortBits2[l];
    uint8_t pattern = first ? kShortCodes1[l] : kShortCodes2[l];
    put({uint32_t(pattern >> (8 - bits)), bits});
  }

  // The short forms: the last match again, a recent distance, or length 2-10 within 256 bytes.
  bool short_step(uint32_t length, uint32_t d) {
    if (length == last_length_ && d == last_dist_) {
      if (!begin_short(true)) {
        short_code(kRepeatLast);
        ++lcount_;
      }
      ++stats_->last_repeats;
      return true;
    }
    for (unsigned k = 1; k <= 4; ++k) {
      if (old_dist_[(old_dist_ptr_ - k) & 3] != d) continue;
      int n = int(length) - 2 - (d > 256) - (int(d) >= max_dist3_);
      std::optional<Bits> len = encode_num(n, kLen1);
      if (!len || (k == 1 && n + 2 == 257)) break;
      begin_short(false);
      lcount_ = 0;
      short_code(kOldDistBase + k);
      put(*len);
      record(length, d);
      ++stats_->recent_distances;
      return true;
    }
    if (length < 2 || length > 10 || d > 256) return false;
    begin_short(false);
    lcount_ = 0;
    unsigned l = length - 2;
    short_code(l);
    avr_ln1_ += int(l);
    avr_ln1_ -= avr_ln1_ >> 4;
    int p = int(std::find(ch_set_a_.begin(), ch_set_a_.end(), int(d - 1)) - ch_set_a_.begin());
    put(*encode_num(p, kPlace2));
    if (p > 0) {
      int before = ch_set_a_[p - 1];
      --place_a_[d - 1];
      ++place_a_[before];
      ch_set_a_[p] = before;
      ch_set_a_[p - 1] = int(d - 1);
    }
    record(length, d);
    ++stats_->short_matches;
    return true;
  }

  static constexpr size_t kNone = size_t(-1);
  std::array<int, 256> ch_set_{}, ch_set_b_{}, ch_set_c_{}, to_place_{}, to_place_b_{}, to_place_c_{};
  int avr_plc_ = 0x3500, avr_plc_b_ = 0, avr_ln2_ = 0, avr_ln3_ = 0, max_dist3_ = 0x2001;
  int nhfb_ = 0x80, nlzb_ = 0x80, num_huf_ = 0, flags_cnt_ = 0;
  std::array<int, 256> ch_set_a_{}, place_a_{};
  int avr_ln1_ = 0, lcount_ = 0;
  uint32_t old_dist_[4] = {}, old_dist_ptr_ = 0, last_length_ = 0, last_dist_ = 0;
  bool st_mode_ = false;
  std::vector<Bits> pieces_;
  size_t flag_piece_ = kNone;
  int flag_value_ = 0, flag_used_ = 0;
  Encoder15Stats* stats_ = nullptr;
};

}  // namespace

std::vector<uint8_t> pack15(const uint8_t* data, size_t size, Encoder15Stats* stats) {
  Encoder15Stats local;
  std::vector<uint8_t> out = State15().pack(std::vector<uint8_t>(data, data + size), local);
  if (stats) *stats = local;
  return out;
}

}  // namespace rarpack
