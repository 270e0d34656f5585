/*
 * Codes LZ tokens as a RAR 2.9 block stream. pack runs the match finder over the entry's bytes
 * appended to the history; pack_tokens takes tokens as given and rebuilds the history from them.
 * code_entry cuts the tokens into blocks. For each block it turns tokens into symbols, tracking
 * recent distances and the last match, decides which low distance values are written, builds
 * Huffman lengths, and writes the table set and then the symbols. The history, match state, low
 * state and current tables persist across entries until begin_entry clears them for a non-solid
 * entry; stats_ only accumulate.
 */
#include "encoder.h"

#include <stdexcept>
#include <string>

#include "huffman.h"
#include "slots.h"

namespace rarpack {

namespace {

// The 404 code lengths of a table set, by table.
constexpr unsigned kMainSize = 299, kDistSize = 60, kLowSize = 17, kRepSize = 28;
// Offsets in the 404-length array: main 0-298, distance 299-358, low 359-375 and repeat length
// 376-403.
constexpr unsigned kDistAt = kMainSize, kLowAt = kDistAt + kDistSize, kRepAt = kLowAt + kLowSize;
constexpr unsigned kTableSize = kRepAt + kRepSize;
static_assert(kTableSize == 404);

// Main symbols: 0-255 are literals, 256 ends a block, 258 repeats the last match, 259-262 pick one
// of four recent distances, 263-270 are short matches, and 271 on are long-match length slots.
constexpr unsigned kEndOfBlock = 256, kLastMatch = 258, kRepeat = 259, kShort = 263, kLong = 271;
constexpr unsigned kLowRepeat = 16, kLowRepeatCount = 15;
constexpr unsigned kFirstLowSlot = 10;  // distance slots from here code their low 4 bits apart
constexpr unsigned kFirstFarSlot = 48;

// One entry of the bit-length alphabet: the symbol, followed by `extra` in `bits` bits (0 bits for
// a plain length).
struct RunSymbol {
  unsigned symbol;
  unsigned bits;
  uint32_t extra;
};

// Code lengths as the bit-length alphabet: 0-15 add to the base (mod 16), 16/17 repeat the
// previous length 3-10 / 11-138 times, 18/19 write as many zeros.
std::vector<RunSymbol> length_runs(const std::array<uint8_t, 404>& target, const std::array<uint8_t, 404>& base) {
  std::vector<RunSymbol> out;
  for (unsigned i = 0; i < kTableSize;) {
    // A run of `value` from i, coded with `symbol` (3-10) or `symbol` + 1 (11-138); 0 if too short.
    auto run = [&](uint8_t value, unsigned symbol) -> unsigned {
      unsigned n = 0;
      while (i + n < kTableSize && target[i + n] == value && n < 138) ++n;
      if (n < 3) return 0;
      if (n >= 11)
        out.push_back({symbol + 1, 7, n - 11});
      else
        out.push_back({symbol, 3, n - 3});
      return n;
    };
    // Zero runs are tried first, then runs of the previous length. With a zero base, 0 0 0 0 5 5 5
    // 5 gives 18 with extra 1 for four zeros, a plain 5, then 16 with extra 0 for three more
    // fives.
    unsigned n = target[i] == 0 ? run(0, 18) : 0;
    if (n == 0 && i > 0) n = run(target[i - 1], 16);
    if (n == 0) {
      // Example: base 7 and target 5 give (5 - 7) & 15 = 14; with a zero base the symbol is the
      // length itself.
      out.push_back({unsigned((target[i] - base[i]) & 15), 0, 0});
      n = 1;
    }
    i += n;
  }
  return out;
}

}  // namespace

// A token as the symbols and extra bits it will be written with; -1 marks a part the token does
// not have.
struct Encoder::Coded {
  uint16_t main = 0;
  int16_t rep_slot = -1;   // repeat-length symbol
  int16_t dist_slot = -1;  // distance slot symbol
  int16_t low = -1;        // low-distance symbol 0-16, -1 when none or implied
  int8_t low_value = -1;   // low 4 bits of a distance from slot 10 on
  uint8_t len_bits = 0;
  uint8_t dist_bits = 0;
  uint32_t len_extra = 0;
  uint32_t dist_extra = 0;
};

Encoder::Encoder(EncoderOptions options)
    : options_(options), finder_(options.window, options.chain, options.lazy) {
  // The window is checked after the finder is built from the same options. A block_tokens of 0
  // would keep code_entry from ever advancing.
  if (options.window < 0x10000 || options.window > 0x400000 || (options.window & (options.window - 1)))
    throw std::invalid_argument("window must be a power of two from 64 KB to 4 MB");
  if (options.block_tokens == 0) throw std::invalid_argument("block_tokens must be positive");
}

void Encoder::begin_entry(bool solid) {
  // A solid entry keeps all state, including whether the decoder still holds the last tables.
  if (solid) return;
  history_.clear();
  finder_.reset();
  recent_ = {};
  last_distance_ = last_length_ = 0;
  low_ = {};
  lengths_.fill(0);
  tables_kept_ = false;
}

std::vector<uint8_t> Encoder::pack(const uint8_t* data, size_t size, bool solid) {
  begin_entry(solid);
  // The finder parses only the new bytes but may match back into earlier solid history.
  size_t start = history_.size();
  history_.insert(history_.end(), data, data + size);
  std::vector<Token> tokens;
  // The finder gets a copy because symbolize later replays every distance through recent_ itself;
  // sharing it would advance it twice.
  RecentDistances recent = recent_;
  finder_.parse(history_, start, tokens, recent);
  count_crossings(tokens, start);
  return code_entry(tokens);
}

std::vector<uint8_t> Encoder::pack_tokens(const std::vector<Token>& tokens, bool solid) {
  begin_entry(solid);
  count_crossings(tokens, history_.size());
  uint32_t last_distance = last_distance_, last_length = last_length_;
  for (const Token& t : tokens) {
    uint32_t length = t.length, distance = t.distance;
    // A Last token takes the length and distance of the match before it. With no earlier match
    // both are 0, the check below is skipped and nothing is appended.
    if (t.code == Token::Code::Last) {
      length = last_length;
      distance = last_distance;
    } else if (t.is_literal()) {
      history_.push_back(t.literal);
      continue;
    }
    if (length && (distance == 0 || distance >= options_.window))
      throw std::invalid_argument("match beyond the window");
    // Before the stream's start the decoder's window holds zeros.
    for (uint32_t k = 0; k < length; ++k)
      history_.push_back(distance > history_.size() ? 0 : history_[history_.size() - distance]);
    last_distance = distance;
    last_length = length;
  }
  return code_entry(tokens);
}

void Encoder::count_crossings(const std::vector<Token>& tokens, uint64_t pos) {
  uint32_t last_distance = last_distance_, last_length = last_length_;
  for (const Token& t : tokens) {
    if (t.is_literal()) {
      ++pos;
      continue;
    }
    if (t.code != Token::Code::Last) last_distance = t.distance, last_length = t.length;
    // The count is indexed by the Crossing value, and a Last token is checked with the length and
    // distance it repeats.
    ++stats_.ring_crossings[int(crossing_of(last_length, last_distance, pos, options_.ring))];
    pos += last_length;
  }
}

std::vector<Encoder::Coded> Encoder::symbolize(const std::vector<Token>& tokens, size_t begin, size_t end) {
  std::vector<Coded> out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const Token& t = tokens[i];
    Coded c;
    if (t.is_literal()) {
      c.main = t.literal;
      out.push_back(c);
      continue;
    }
    using Code = Token::Code;
    Code code = t.code;
    uint32_t length = t.length, distance = t.distance;
    if (code == Code::Last) {
      c.main = kLastMatch;
      out.push_back(c);
      continue;
    }
    int rep = recent_.find(distance);
    // Auto prefers symbol 258 for an exact repeat of the last match, then a recent distance, then
    // a short match for length 2, and otherwise a long match. So 2 bytes at a distance that is not
    // recent become Short, which throws above 256.
    if (code == Code::Auto) {
      if (length == last_length_ && distance == last_distance_ && last_length_)
        code = Code::Last;
      else if (rep >= 0 && length <= kMaxMatch)
        code = Code::Repeat;
      else if (length == 2)
        code = Code::Short;
      else
        code = Code::Long;
    }
    switch (code) {
      case Code::Last:
        if (length != last_length_ || distance != last_distance_)
          throw std::invalid_argument("symbol 258 repeats only the last match");
        c.main = kLastMatch;
        break;
      case Code::Repeat: {
        if (rep < 0 || length < 2 || length > kMaxMatch) throw std::invalid_argument("no such repeated distance");
        // Repeat lengths are coded from 2, so length 5 takes the slot for 3.
        Slot s = length_slot(length - 2);
        c.main = uint16_t(kRepeat + rep);
        c.rep_slot = int16_t(s.index);
        c.len_bits = uint8_t(s.bits);
        c.len_extra = s.extra;
        break;
      }
      case Code::Short: {
        if (length != 2 || distance < 1 || distance > 256) throw std::invalid_argument("short match out of range");
        Slot s = short_slot(distance - 1);
        c.main = uint16_t(kShort + s.index);
        c.dist_bits = uint8_t(s.bits);
        c.dist_extra = s.extra;
        break;
      }
      case Code::Long: {
        // The least length a long match may have depends on its distance; the length is coded as
        // the excess over it, at most 255.
        uint32_t min = long_match_min(distance);
        if (length < min || length > min + 255 || distance < 1 || distance > options_.window - 1)
          throw std::invalid_argument("long match out of range: " + std::to_string(length) + "@" +
                                      std::to_string(distance));
        Slot ls = length_slot(length - min);
        Slot ds = distance_slot(distance - 1);
        c.main = uint16_t(kLong + ls.index);
        c.len_bits = uint8_t(ls.bits);
        c.len_extra = ls.extra;
        c.dist_slot = int16_t(ds.index);
        // From slot 10 on, the low 4 bits move out of the extra bits into the low table. For
        // example, 7 extra bits holding 0x5A become 3 bits holding 5 plus low value 10.
        if (ds.index < kFirstLowSlot) {
          c.dist_bits = uint8_t(ds.bits);
          c.dist_extra = ds.extra;
        } else {
          c.dist_bits = uint8_t(ds.bits - 4);
          c.dist_extra = ds.extra >> 4;
          c.low_value = int8_t(ds.extra & 15);
        }
        break;
      }
      case Code::Auto:
        break;
    }
    // Symbol 258 leaves the recent distances and last match unchanged; every other match is
    // recorded and becomes the last.
    if (c.main != kLastMatch) {
      recent_.use(distance);
      last_distance_ = distance;
      last_length_ = length;
    }
    out.push_back(c);
  }
  return out;
}

// Low-distance symbol 16 makes the decoder take the last low value for this and the next 15
// matches from slot 10 on. It is used only when all of them fall in this block, so that no
// count is left over when the block ends.
Encoder::LowState Encoder::decide_low_bits(std::vector<Coded>& block, LowState state) const {
  std::vector<size_t> far;
  for (size_t i = 0; i < block.size(); ++i)
    if (block[i].low_value >= 0) far.push_back(i);
  for (size_t k = 0; k < far.size(); ++k) {
    Coded& c = block[far[k]];
    unsigned value = unsigned(c.low_value);
    if (state.count > 0) {
      if (value != state.prev) throw std::logic_error("low distance repeat broken");
      c.low = -1;
      --state.count;
      continue;
    }
    // Symbol 16 needs the current value to equal the previous coded one, and 15 more far matches
    // in this block with that value. With 9 known, seventeen far matches of 9 give 16, fifteen
    // implied values, then a coded 9.
    bool repeatable = state.known && value == state.prev && k + kLowRepeatCount < far.size();
    for (size_t j = 1; repeatable && j <= kLowRepeatCount; ++j)
      repeatable = unsigned(block[far[k + j]].low_value) == state.prev;
    if (repeatable) {
      c.low = kLowRepeat;
      state.count = kLowRepeatCount;
    } else {
      c.low = int16_t(value);
      state.prev = value;
      state.known = true;
    }
  }
  return state;
}

bool Encoder::codes_cover(const std::vector<Coded>& block) const {
  // The decoder needs a code for end-of-block as well as for every symbol the block uses.
  if (!lengths_[kEndOfBlock]) return false;
  for (const Coded& c : block) {
    if (!lengths_[c.main]) return false;
    if (c.rep_slot >= 0 && !lengths_[kRepAt + c.rep_slot]) return false;
    if (c.dist_slot >= 0 && !lengths_[kDistAt + c.dist_slot]) return false;
    if (c.low >= 0 && !lengths_[kLowAt + c.low]) return false;
  }
  return true;
}

std::array<uint8_t, 404> Encoder::build_lengths(const std::vector<Coded>& block) const {
  std::vector<uint32_t> main(kMainSize), dist(kDistSize), low(kLowSize), rep(kRepSize);
  // End-of-block is written once per block, so it is counted once here.
  ++main[kEndOfBlock];
  for (const Coded& c : block) {
    ++main[c.main];
    if (c.rep_slot >= 0) ++rep[c.rep_slot];
    if (c.dist_slot >= 0) ++dist[c.dist_slot];
    if (c.low >= 0) ++low[c.low];
  }
  std::array<uint8_t, 404> out{};
  auto put = [&](const std::vector<uint32_t>& freq, unsigned at) {
    std::vector<uint8_t> l = code_lengths(freq);
    std::copy(l.begin(), l.end(), out.begin() + at);
  };
  put(main, 0);
  put(dist, kDistAt);
  put(low, kLowAt);
  put(rep, kRepAt);
  return out;
}

void Encoder::use_lengths(const std::array<uint8_t, 404>& lengths) {
  lengths_ = lengths;
  codes_.assign(kTableSize, 0);
  auto fill = [&](unsigned at, unsigned size) {
    std::vector<uint8_t> l(lengths_.begin() + at, lengths_.begin() + at + size);
    std::vector<uint32_t> c = canonical_codes(l);
    std::copy(c.begin(), c.end(), codes_.begin() + at);
  };
  fill(0, kMainSize);
  fill(kDistAt, kDistSize);
  fill(kLowAt, kLowSize);
  fill(kRepAt, kRepSize);
}

void Encoder::emit_table_set(BitWriter& w, const std::array<uint8_t, 404>& target, bool delta, bool count) {
  std::array<uint8_t, 404> zero{};
  std::vector<RunSymbol> runs = length_runs(target, delta ? lengths_ : zero);

  std::array<uint8_t, 20> bit_lengths{};
  // Forced bit lengths replace the computed ones for a single table set, since write_tables clears
  // the flag.
  if (force_bits_) {
    bit_lengths = forced_bit_lengths_;
  } else {
    std::vector<uint32_t> freq(20);
    for (const RunSymbol& r : runs) ++freq[r.symbol];
    std::vector<uint8_t> l = code_lengths(freq);
    std::copy(l.begin(), l.end(), bit_lengths.begin());
  }
  // Forced lengths may lack a symbol the runs need, and such a set cannot be written.
  for (const RunSymbol& r : runs)
    if (!bit_lengths[r.symbol]) throw std::invalid_argument("bit-length code lacks a needed symbol");

  w.put(0, 1);  // an LZ block, not PPM
  w.put(delta ? 1 : 0, 1);
  // The 20 bit lengths go out as 4-bit values. A length of 15 must be written as 15, 0, and 3-17
  // zeros as 15 followed by the count minus 2, so five zeros become 15, 3.
  for (unsigned i = 0; i < 20;) {
    uint8_t l = bit_lengths[i];
    if (l == 15) {
      w.put(15, 4);
      w.put(0, 4);
      if (count) ++stats_.bitlen_fifteen;
      ++i;
      continue;
    }
    unsigned zeros = 0;
    while (l == 0 && i + zeros < 20 && bit_lengths[i + zeros] == 0 && zeros < 17) ++zeros;
    if (zeros >= 3) {
      w.put(15, 4);
      w.put(zeros - 2, 4);
      if (count) ++stats_.bitlen_zero_runs;
      i += zeros;
      continue;
    }
    w.put(l, 4);
    ++i;
  }
  std::vector<uint8_t> bl(bit_lengths.begin(), bit_lengths.end());
  std::vector<uint32_t> bc = canonical_codes(bl);
  for (const RunSymbol& r : runs) {
    w.put(bc[r.symbol], bit_lengths[r.symbol]);
    if (r.bits) w.put(r.extra, r.bits);
    if (!count) continue;
    if (r.symbol == 16 || r.symbol == 17) ++stats_.length_repeats;
    if (r.symbol == 18 || r.symbol == 19) ++stats_.length_zero_runs;
  }
}

void Encoder::write_tables(BitWriter& w, const std::array<uint8_t, 404>& target) {
  w.align();
  // Auto writes both forms into scratch writers without counting stats, and chooses delta only
  // when it is strictly shorter.
  bool delta = options_.delta == TableDelta::Always;
  if (options_.delta == TableDelta::Auto) {
    BitWriter plain, differences;
    emit_table_set(plain, target, false, false);
    emit_table_set(differences, target, true, false);
    delta = differences.bit_count() < plain.bit_count();
  }
  emit_table_set(w, target, delta, true);
  force_bits_ = false;
  ++stats_.table_sets;
  if (delta) ++stats_.delta_table_sets;
  // The new lengths become the base that the next delta set is taken against.
  use_lengths(target);
}

void Encoder::put_symbol(BitWriter& w, unsigned at, unsigned symbol) {
  w.put(codes_[at + symbol], lengths_[at + symbol]);
}

void Encoder::write_block(BitWriter& w, const std::vector<Coded>& block) {
  // Order per token: main symbol, repeat length slot, length extra bits, distance slot, distance
  // extra bits, then the low symbol.
  for (const Coded& c : block) {
    put_symbol(w, 0, c.main);
    if (c.main < 256) {
      ++stats_.literals;
    } else if (c.main == kLastMatch) {
      ++stats_.last_matches;
    } else if (c.main < kShort) {
      ++stats_.repeats[c.main - kRepeat];
      put_symbol(w, kRepAt, unsigned(c.rep_slot));
    } else if (c.main < kLong) {
      ++stats_.short_matches;
    } else {
      ++stats_.long_matches;
    }
    if (c.len_bits) w.put(c.len_extra, c.len_bits);
    if (c.dist_slot >= 0) {
      put_symbol(w, kDistAt, unsigned(c.dist_slot));
      if (c.dist_slot >= int(kFirstFarSlot)) ++stats_.far_slots;
    }
    if (c.dist_bits) w.put(c.dist_extra, c.dist_bits);
    if (c.low_value >= 0) {
      // An implied low value writes nothing, because it is covered by an earlier symbol 16.
      if (c.low < 0) {
        ++stats_.low_implied;
      } else {
        put_symbol(w, kLowAt, unsigned(c.low));
        ++(c.low == int(kLowRepeat) ? stats_.low_repeat_codes : stats_.low_coded);
      }
    }
  }
}

std::vector<uint8_t> Encoder::code_entry(const std::vector<Token>& tokens) {
  BitWriter w;
  size_t begin = 0;
  // A do-while, so an entry without tokens still writes one block of tables and end-of-block.
  do {
    // A block ends after block_tokens tokens, or earlier at a new_tables_at index strictly inside
    // it: block_tokens 1000 with index 300 gives [0, 300) and [300, 1000).
    size_t end = std::min(tokens.size(), begin + options_.block_tokens);
    for (size_t at : options_.new_tables_at)
      if (at > begin && at < end) end = at;
    std::vector<Coded> block = symbolize(tokens, begin, end);
    bool table_read = true;
    // Only an entry's first block can reuse tables, and only when the previous entry ended by
    // keeping them.
    if (begin == 0 && tables_kept_) {
      // The decoder still has the previous entry's codes: use them if they cover this block,
      // otherwise end their block at once and send a new set.
      std::vector<Coded> trial = block;
      LowState state = decide_low_bits(trial, low_);
      if (codes_cover(trial)) {
        block = std::move(trial);
        low_ = state;
        table_read = false;
        ++stats_.kept_table_entries;
      } else {
        put_symbol(w, 0, kEndOfBlock);
        w.put(1, 1);
        ++stats_.new_table_blocks;
      }
    }
    if (table_read) {
      // A table read starts the low state afresh.
      low_ = decide_low_bits(block, LowState{0, 0, true});
      write_tables(w, build_lengths(block));
    }
    write_block(w, block);
    put_symbol(w, 0, kEndOfBlock);
    if (end < tokens.size()) {
      w.put(1, 1);  // a new table set follows
      ++stats_.new_table_blocks;
    } else {
      w.put(0, 1);  // the entry ends
      // 0 ends the entry, then the keep flag follows; a kept set may serve the next solid entry's
      // first block.
      w.put(options_.keep_tables ? 0 : 1, 1);
      tables_kept_ = options_.keep_tables;
      // A following solid entry cannot know the last low value for sure; send it anew.
      low_.known = false;
    }
    begin = end;
  } while (begin < tokens.size());
  return w.finish();
}

}  // namespace rarpack
