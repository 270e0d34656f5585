#include "encoder20.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

#include "bit_writer.h"
#include "huffman.h"
#include "match_finder.h"
#include "slots.h"

namespace rarpack {

namespace {

constexpr unsigned kMainSize = 298, kDistSize = 48, kRepSize = 28, kAudioSize = 257;
constexpr unsigned kLastMatch = 256, kRepeatBase = 256, kShortBase = 261, kLzSwitch = 269, kLongBase = 270;
constexpr unsigned kAudioSwitch = 256;
constexpr unsigned kMainTable = 0, kDistTable = 1, kRepTable = 2;
constexpr uint32_t kMaxDistance = 1u << 20;

// A code symbol of one of the block's tables, or (table < 0) raw extra bits.
struct Piece {
  int table;
  uint32_t value;
  unsigned bits;  // raw pieces only
};
using Unit = std::vector<Piece>;  // what the decoder reads for one step of its loop

Piece code(unsigned table, unsigned symbol) { return {int(table), symbol, 0}; }
Piece raw(const Slot& s) { return {-1, s.extra, s.bits}; }

// Code lengths of one table; an unused table still gets a complete code.
std::vector<uint8_t> table_lengths(std::vector<uint32_t> freq) {
  if (std::all_of(freq.begin(), freq.end(), [](uint32_t f) { return f == 0; })) freq[0] = 1;
  return code_lengths(freq);
}

// A fresh table set (no deltas to the previous one): header bits, the bit-length code, then the
// lengths with zero runs folded into symbols 17 and 18.
void write_table_set(BitWriter& w, unsigned channels, const std::vector<uint8_t>& lengths) {
  w.put(channels ? 1 : 0, 1);
  w.put(0, 1);
  if (channels) w.put(channels - 1, 2);
  std::vector<Piece> items;
  for (size_t i = 0; i < lengths.size();) {
    size_t run = 0;
    while (i + run < lengths.size() && lengths[i + run] == 0 && run < 138) ++run;
    if (run >= 11) {
      items.push_back({18, uint32_t(run - 11), 7});
    } else if (run >= 3) {
      items.push_back({17, uint32_t(run - 3), 3});
    } else {
      items.push_back({lengths[i], 0, 0});
      run = 1;
    }
    i += run;
  }
  std::vector<uint32_t> freq(19, 0);
  for (const Piece& p : items) ++freq[p.table];
  std::vector<uint8_t> bit_lengths = table_lengths(freq);
  std::vector<uint32_t> bit_codes = canonical_codes(bit_lengths);
  for (uint8_t l : bit_lengths) w.put(l, 4);
  for (const Piece& p : items) {
    w.put(bit_codes[p.table], bit_lengths[p.table]);
    if (p.bits) w.put(p.value, p.bits);
  }
}

// Writes units in blocks of about `block_symbols`, each with its own table set; a block that
// is followed by another ends with the table-switch symbol of the table the next unit uses.
std::vector<uint8_t> write_blocks(const std::vector<Unit>& units, const std::vector<unsigned>& table_sizes,
                                  unsigned channels, unsigned switch_symbol, size_t block_symbols,
                                  Encoder20Stats& stats) {
  BitWriter w;
  size_t begin = 0;
  do {
    size_t end = std::min(units.size(), begin + std::max<size_t>(block_symbols, 1));
    std::vector<Unit> block(units.begin() + begin, units.begin() + end);
    if (end < units.size()) block.push_back({code(unsigned(units[end].front().table), switch_symbol)});
    std::vector<std::vector<uint32_t>> freq;
    for (unsigned size : table_sizes) freq.emplace_back(size, 0);
    for (const Unit& u : block)
      for (const Piece& p : u)
        if (p.table >= 0) ++freq[p.table][p.value];
    std::vector<uint8_t> all;
    std::vector<std::vector<uint8_t>> lengths;
    std::vector<std::vector<uint32_t>> codes;
    for (const auto& f : freq) {
      lengths.push_back(table_lengths(f));
      codes.push_back(canonical_codes(lengths.back()));
      all.insert(all.end(), lengths.back().begin(), lengths.back().end());
    }
    write_table_set(w, channels, all);
    ++stats.table_sets;
    for (const Unit& u : block)
      for (const Piece& p : u) {
        if (p.table >= 0)
          w.put(codes[p.table][p.value], lengths[p.table][p.value]);
        else if (p.bits)
          w.put(p.value, p.bits);
      }
    begin = end;
  } while (begin < units.size());
  // Some readers fetch a byte past the last symbol's bits and fail without it.
  w.put(0, 8);
  return w.finish();
}

// Shortest length a repeated distance can have: the decoder adds one from 257, 8192 and 262144.
uint32_t repeat_min(uint32_t d) { return 2 + (d >= 0x101) + (d >= 0x2000) + (d >= 0x40000); }

// The decoder's match history, kept in step.
struct History {
  std::array<uint32_t, 4> old{};
  uint32_t ptr = 0, last_length = 0, last_distance = 0;
  void record(uint32_t length, uint32_t distance) {
    old[ptr++ & 3] = distance;
    last_length = length;
    last_distance = distance;
  }
};

// The cheapest form the decoder accepts for a match; empty when none fits.
Unit code_match(uint32_t length, uint32_t d, const History& h, Encoder20Stats& stats) {
  if (length == h.last_length && d == h.last_distance) {
    ++stats.last_matches;
    return {code(kMainTable, kLastMatch)};
  }
  for (unsigned k = 1; k <= 4; ++k)
    if (h.old[(h.ptr - k) & 3] == d && length >= repeat_min(d)) {
      Slot ls = length_slot(length - repeat_min(d));
      ++stats.repeats;
      return {code(kMainTable, kRepeatBase + k), code(kRepTable, ls.index), raw(ls)};
    }
  if (length == 2 && d <= 256) {
    Slot ss = short_slot(d - 1);
    ++stats.short_matches;
    return {code(kMainTable, kShortBase + ss.index), raw(ss)};
  }
  if (length >= long_match_min(d) && d <= kMaxDistance) {
    Slot ls = length_slot(length - long_match_min(d));
    Slot ds = distance_slot(d - 1);
    assert(ds.index < kDistSize);
    ++stats.long_matches;
    return {code(kMainTable, kLongBase + ls.index), raw(ls), code(kDistTable, ds.index), raw(ds)};
  }
  return {};
}

std::vector<Unit> lz_units(const std::vector<uint8_t>& data, const Encoder20Options& options,
                           Encoder20Stats& stats) {
  MatchFinder finder(std::min(options.window, kMaxDistance), options.chain, true);
  std::vector<Token> tokens;
  RecentDistances recent;
  finder.parse(data, 0, tokens, recent);
  std::vector<Unit> units;
  History h;
  size_t pos = 0;
  for (const Token& t : tokens) {
    Unit u = t.is_literal() ? Unit{} : code_match(t.length, t.distance, h, stats);
    if (!u.empty()) {
      units.push_back(std::move(u));
      h.record(t.length, t.distance);
      pos += t.length;
      continue;
    }
    // A literal, or a match this method cannot express: its bytes go out as literals.
    for (size_t end = pos + std::max<uint32_t>(t.length, 1); pos < end; ++pos) {
      units.push_back({code(kMainTable, data[pos])});
      ++stats.literals;
    }
  }
  return units;
}

// One channel's predictor, the same arithmetic as the decoder's.
struct Predictor {
  int weight[5] = {}, delta[4] = {}, prev_delta = 0, count = 0, prev_byte = 0;
  unsigned err[11] = {};

  // The stored symbol that makes the decoder give back `byte`; updates the state as it will.
  unsigned encode(uint8_t byte, int& channel_delta) {
    ++count;
    delta[3] = delta[2];
    delta[2] = delta[1];
    delta[1] = prev_delta - delta[0];
    delta[0] = prev_delta;
    int p = 8 * prev_byte + weight[0] * delta[0] + weight[1] * delta[1] + weight[2] * delta[2] +
            weight[3] * delta[3] + weight[4] * channel_delta;
    p = (p >> 3) & 0xFF;
    unsigned symbol = unsigned(p - byte) & 0xFF;
    int c = p - int(symbol);
    int e = int(int8_t(symbol)) * 8;
    const int inputs[5] = {delta[0], delta[1], delta[2], delta[3], channel_delta};
    err[0] += std::abs(e);
    for (int i = 0; i < 5; ++i) {
      err[1 + 2 * i] += std::abs(e - inputs[i]);
      err[2 + 2 * i] += std::abs(e + inputs[i]);
    }
    prev_delta = channel_delta = int8_t(c - prev_byte);
    prev_byte = c;
    if (count % 32 == 0) adapt();
    return symbol;
  }

  void adapt() {
    unsigned best = 0;
    for (unsigned i = 1; i < 11; ++i)
      if (err[i] < err[best]) best = i;
    std::fill(std::begin(err), std::end(err), 0u);
    if (best == 0) return;
    int& w = weight[(best - 1) / 2];
    if (best % 2 == 1 && w >= -16) --w;
    if (best % 2 == 0 && w < 16) ++w;
  }
};

std::vector<Unit> audio_units(const std::vector<uint8_t>& data, unsigned channels, Encoder20Stats& stats) {
  std::vector<Predictor> predictors(channels);
  int channel_delta = 0;
  std::vector<Unit> units;
  for (size_t i = 0; i < data.size(); ++i) {
    unsigned c = unsigned(i % channels);
    units.push_back({code(c, predictors[c].encode(data[i], channel_delta))});
  }
  stats.audio_bytes += data.size();
  return units;
}

}  // namespace

std::vector<uint8_t> pack20(const uint8_t* data, size_t size, const Encoder20Options& options,
                            Encoder20Stats* stats) {
  assert(options.channels <= 4);
  Encoder20Stats local;
  std::vector<uint8_t> bytes(data, data + size);
  if (options.channels) {
    std::vector<Unit> units = audio_units(bytes, options.channels, local);
    std::vector<unsigned> sizes(options.channels, kAudioSize);
    std::vector<uint8_t> out = write_blocks(units, sizes, options.channels, kAudioSwitch, options.block_symbols, local);
    if (stats) *stats = local;
    return out;
  }
  std::vector<Unit> units = lz_units(bytes, options, local);
  std::vector<uint8_t> out =
      write_blocks(units, {kMainSize, kDistSize, kRepSize}, 0, kLzSwitch, options.block_symbols, local);
  if (stats) *stats = local;
  return out;
}

}  // namespace rarpack
