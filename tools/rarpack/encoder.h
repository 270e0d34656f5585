// The RAR 2.9 LZ method: turns entries into packed streams, keeping the decoder's state in step
// (window, distance history, code tables) across the entries of a solid run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bit_writer.h"
#include "crossing.h"
#include "match_finder.h"
#include "token.h"

namespace rarpack {

enum class TableDelta { Auto, Always, Never };

struct EncoderOptions {
  uint32_t window = 4u << 20;  // dictionary size, a power of two from 64 KB to 4 MB
  size_t block_tokens = 1 << 15;  // tokens per table set
  TableDelta delta = TableDelta::Auto;  // code lengths as differences to the previous set
  bool keep_tables = true;  // a solid entry starts with the previous entry's codes when they fit
  unsigned chain = 32;      // match candidates tried per position
  bool lazy = true;
  std::vector<size_t> new_tables_at;  // token indices of an entry that start a new table set
  uint32_t ring = kDecoderWindow;      // the decoder's output ring, for the crossing counts
};

// What the packed streams hold, so that tests can tell which symbol kinds a fixture exercises.
struct EncoderStats {
  uint64_t literals = 0;
  uint64_t last_matches = 0;         // symbol 258
  uint64_t repeats[4] = {};          // symbols 259-262
  uint64_t short_matches = 0;        // symbols 263-270
  uint64_t long_matches = 0;         // symbols 271-298
  uint64_t far_slots = 0;            // distance slots 48-59 (beyond 1 MB)
  uint64_t low_coded = 0;            // low distance values 0-15
  uint64_t low_repeat_codes = 0;     // low distance symbol 16
  uint64_t low_implied = 0;          // low bits taken from the repeat count
  uint64_t table_sets = 0;
  uint64_t delta_table_sets = 0;     // with bit 14: lengths added to the previous set's
  uint64_t new_table_blocks = 0;     // table sets inside an entry (symbol 256, bit 1)
  uint64_t kept_table_entries = 0;   // solid entries decoded with the previous entry's codes
  uint64_t bitlen_fifteen = 0;       // bit-length code length 15 (escape with 0)
  uint64_t bitlen_zero_runs = 0;     // bit-length zero runs (escape with 1-15)
  uint64_t length_repeats = 0;       // table symbols 16 and 17
  uint64_t length_zero_runs = 0;     // table symbols 18 and 19
  uint64_t ring_crossings[4] = {};   // matches by how they lie against the ring's end (Crossing)
};

class Encoder {
 public:
  explicit Encoder(EncoderOptions options = {});

  // Packs one entry's data. `solid` continues the stream of the entry before: matches may reach
  // into its data and the decoder keeps its state.
  std::vector<uint8_t> pack(const uint8_t* data, size_t size, bool solid);
  // Packs a given token stream, for fixtures that need particular symbols; matches may reach
  // before the stream's start, where the decoder's cleared window gives zeros. Throws
  // std::invalid_argument when a token cannot be coded as asked.
  std::vector<uint8_t> pack_tokens(const std::vector<Token>& tokens, bool solid);
  // The bytes the last pack produced when decoded (tokens replayed).
  const std::vector<uint8_t>& history() const { return history_; }
  const EncoderStats& stats() const { return stats_; }
  // Forces the lengths of the next table set's bit-length code (20 values), for fixtures; they
  // must form a prefix code that covers what the set needs.
  void force_bit_lengths(const std::array<uint8_t, 20>& lengths) { forced_bit_lengths_ = lengths, force_bits_ = true; }

 private:
  struct Coded;
  // What the decoder knows of the low distance bits.
  struct LowState {
    unsigned prev = 0;   // the last low value
    unsigned count = 0;  // matches left that take it without a symbol
    bool known = false;  // whether every decoder agrees on prev
  };

  void begin_entry(bool solid);
  void count_crossings(const std::vector<Token>& tokens, uint64_t start);
  std::vector<uint8_t> code_entry(const std::vector<Token>& tokens);
  std::vector<Coded> symbolize(const std::vector<Token>& tokens, size_t begin, size_t end);
  LowState decide_low_bits(std::vector<Coded>& block, LowState state) const;
  bool codes_cover(const std::vector<Coded>& block) const;
  std::array<uint8_t, 404> build_lengths(const std::vector<Coded>& block) const;
  void use_lengths(const std::array<uint8_t, 404>& lengths);
  void emit_table_set(BitWriter& w, const std::array<uint8_t, 404>& target, bool delta, bool count);
  void write_tables(BitWriter& w, const std::array<uint8_t, 404>& target);
  void put_symbol(BitWriter& w, unsigned at, unsigned symbol);
  void write_block(BitWriter& w, const std::vector<Coded>& block);

  EncoderOptions options_;
  MatchFinder finder_;
  std::vector<uint8_t> history_;  // the solid stream decoded so far
  EncoderStats stats_;

  // The decoder's state, kept in step.
  RecentDistances recent_;
  uint32_t last_distance_ = 0, last_length_ = 0;
  LowState low_;
  std::array<uint8_t, 404> lengths_{};  // current table set (the decoder's old table)
  std::vector<uint32_t> codes_;         // canonical codes of lengths_, by the same positions
  bool tables_kept_ = false;            // the decoder will start the next solid entry with them
  std::array<uint8_t, 20> forced_bit_lengths_{};
  bool force_bits_ = false;
};

}  // namespace rarpack
