// The RAR 2.9 decoder through fixtures made by the test-side encoder: every symbol kind, the
// code tables, solid entries, the window's end and damaged streams.
#include <functional>

#include "bit_writer.h"
#include "crossing.h"
#include "files/files.h"
#include "encoder.h"
#include "sample.h"
#include "unrollo_fixture.h"

namespace {

using namespace unrollo_test;
using rarpack::Token;
using Code = rarpack::Token::Code;
using Tokens = std::vector<Token>;

class UnrolloDecoder : public UnrolloTest {
 protected:
  // Packs one entry from tokens, extracts it and returns what was written.
  std::string decode_tokens(const Tokens& tokens, rarpack::EncoderStats* stats = nullptr,
                            std::string* expected = nullptr) {
    rarpack::Encoder encoder;
    Bytes stream = encoder.pack_tokens(tokens, false);
    if (stats) *stats = encoder.stats();
    if (expected) *expected = text(encoder.history());
    extract(archive_of({packed("t.bin", encoder.history(), stream)}));
    return out("t.bin");
  }
};

Tokens literals(const std::string& s) {
  Tokens t;
  for (unsigned char c : s) t.push_back(Token::lit(c));
  return t;
}

Tokens operator+(Tokens a, const Tokens& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Noise to match against: no accidental repeats worth coding.
Tokens noise(size_t size, uint64_t seed) {
  Tokens t;
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (size_t i = 0; i < size; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    t.push_back(Token::lit(uint8_t(x)));
  }
  return t;
}

TEST_F(UnrolloDecoder, EachMatchKindGivesItsBytes) {
  struct Case {
    const char* name;
    Tokens tokens;
    const char* expected;
  };
  const Case cases[] = {
      {"a literal repeated by a match of distance 1", literals("a") + Tokens{Token::match(5, 1)}, "aaaaaa"},
      {"symbol 258 before any match", literals("ab") + Tokens{Token::last()} + literals("c"), "abc"},
      {"symbol 258 after a match", literals("abcd") + Tokens{Token::match(3, 4), Token::last()}, "abcdabcdab"},
      {"a short match", literals("xyz") + Tokens{Token::match(2, 3, Code::Short)}, "xyzxy"},
      {"the third most recent distance moves to the front",
       literals("0123456789") + Tokens{Token::match(3, 10), Token::match(3, 7), Token::match(3, 5), Token::match(3, 2),
                                       Token::match(3, 7, Code::Repeat),   // distances 2 5 7 10: index 2 (261)
                                       Token::match(3, 2, Code::Repeat),   // now 7 2 5 10: index 1 (260)
                                       Token::match(3, 10, Code::Repeat),  // now 2 7 5 10: index 3 (262)
                                       Token::match(3, 5, Code::Repeat)},  // now 10 2 7 5: index 3 again
       nullptr},
  };
  boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected;
    EXPECT_EQ(decode_tokens(c.tokens, nullptr, &expected), expected);
    if (c.expected) {
      EXPECT_EQ(expected, c.expected);
    }
  }
}

TEST_F(UnrolloDecoder, EverySlotOfLengthsAndDistances) {
  Tokens tokens = noise(300000, 1);
  // Short matches: every distance slot's ends.
  for (uint32_t d : {1, 4, 5, 8, 9, 16, 17, 32, 33, 64, 65, 128, 129, 192, 193, 256})
    tokens.push_back(Token::match(2, d, Code::Short));
  // Long matches: each length slot at growing distances through every slot below 1 MB.
  uint32_t distance = 1;
  for (uint32_t length = 3; length <= 257; length += 7) {
    tokens.push_back(Token::match(length, distance + 300, Code::Long));
    tokens.push_back(Token::lit(uint8_t(length)));
    distance = distance * 3 / 2 + 1;
    if (distance > 290000) distance = 1;
  }
  // Lengths one and two longer from 8192 and 262144 on, at both ends of the range.
  for (uint32_t d : {0x1FFF, 0x2000, 0x3FFFF, 0x40000})
    for (uint32_t length : {rarpack::long_match_min(d), 257u}) {
      tokens.push_back(Token::match(length, d, Code::Long));
      tokens.push_back(Token::lit(0));
    }
  // Every repeat index with short and long lengths.
  for (uint32_t d : {1300u, 1200u, 1100u, 1000u}) {
    tokens.push_back(Token::match(5, d, Code::Long));
    tokens.push_back(Token::lit(1));
  }
  for (uint32_t length : {2u, 9u, 257u})
    for (uint32_t d : {1000u, 1100u, 1200u, 1300u}) tokens.push_back(Token::match(length, d, Code::Repeat));

  boot();
  rarpack::EncoderStats stats;
  std::string expected;
  EXPECT_EQ(decode_tokens(tokens, &stats, &expected), expected);
  EXPECT_EQ(stats.short_matches, 16u);
  for (auto r : stats.repeats) EXPECT_GT(r, 0u);
}

TEST_F(UnrolloDecoder, LowDistanceValuesRepeatForSixteenMatches) {
  Tokens tokens = noise(20000, 2);
  for (uint32_t i = 0; i < 40; ++i) {
    tokens.push_back(Token::match(4, 16 * (100 + i * 37) + 5, Code::Long));  // low bits all 4
    tokens.push_back(Token::lit(uint8_t(i)));
  }
  boot();
  rarpack::EncoderStats stats;
  std::string expected;
  EXPECT_EQ(decode_tokens(tokens, &stats, &expected), expected);
  EXPECT_GT(stats.low_repeat_codes, 0u);
  EXPECT_GE(stats.low_implied, 15u);
}

TEST_F(UnrolloDecoder, CodeTablesWithAndWithoutDifferences) {
  Bytes content = rarpack::text_like(200000, 3);
  const rarpack::TableDelta modes[] = {rarpack::TableDelta::Always, rarpack::TableDelta::Never};
  boot();
  for (auto mode : modes) {
    rarpack::EncoderOptions options;
    options.block_tokens = 2000;
    options.delta = mode;
    rarpack::Encoder encoder(options);
    Bytes stream = encoder.pack(content.data(), content.size(), false);
    EXPECT_GT(encoder.stats().new_table_blocks, 10u);
    EXPECT_EQ(encoder.stats().delta_table_sets, mode == rarpack::TableDelta::Always ? encoder.stats().table_sets : 0u);
    EXPECT_GT(encoder.stats().bitlen_zero_runs, 0u);
    EXPECT_GT(encoder.stats().length_repeats + encoder.stats().length_zero_runs, 0u);
    extract(archive_of({packed("t.txt", content, stream)}));
    EXPECT_TRUE(out("t.txt") == text(content));
  }
}

TEST_F(UnrolloDecoder, BitLengthFifteenIsEscaped) {
  // A complete code of all 20 bit-length symbols, two of them 15 bits long.
  const std::array<uint8_t, 20> lengths = {2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 15, 14, 4, 4, 4, 4};
  Bytes content = rarpack::text_like(5000, 4);
  rarpack::Encoder encoder;
  encoder.force_bit_lengths(lengths);
  Bytes stream = encoder.pack(content.data(), content.size(), false);
  EXPECT_EQ(encoder.stats().bitlen_fifteen, 2u);
  extract(archive_of({packed("t.txt", content, stream)}));
  EXPECT_TRUE(out("t.txt") == text(content));
}

TEST_F(UnrolloDecoder, SolidEntriesContinueTheStream) {
  Bytes prose = rarpack::text_like(260000, 5);
  Bytes first(prose.begin(), prose.begin() + 250000);
  Bytes second(prose.begin() + 250000, prose.end());  // like the first: its codes serve
  Bytes third = rarpack::binary_like(50000, 6);     // new codes needed
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "codes kept" : "new codes");
    rarpack::EncoderOptions options;
    options.keep_tables = keep;
    options.block_tokens = 1 << 20;
    rarpack::Encoder encoder(options);
    std::vector<rarpack::FileBlock> blocks;
    const Bytes* contents[] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i) {
      Bytes stream = encoder.pack(contents[i]->data(), contents[i]->size(), i > 0);
      blocks.push_back(packed("s" + std::to_string(i), *contents[i], stream, i > 0));
    }
    EXPECT_EQ(encoder.stats().kept_table_entries, keep ? 1u : 0u) << "the second keeps them, the third cannot";
    EXPECT_EQ(encoder.stats().table_sets, keep ? 2u : 3u);
    extract(archive_of(blocks));
    EXPECT_TRUE(out("s0") == text(first));
    EXPECT_TRUE(out("s1") == text(second));
    EXPECT_TRUE(out("s2") == text(third));
  }
}

TEST_F(UnrolloDecoder, ANonSolidEntrySeesNothingOfTheOneBefore) {
  rarpack::Encoder encoder;
  Bytes first_stream = encoder.pack_tokens(literals("before") + Tokens{Token::match(250, 6), Token::last()}, false);
  Bytes first = encoder.history();
  // Copies from window positions 100-119, where the entry before wrote, round the window's end.
  Bytes second_stream = encoder.pack_tokens(literals("0123456789") + Tokens{Token::match(20, 0x400000 - 90)}, false);
  const std::string expected = "0123456789" + std::string(20, '\0');
  ASSERT_EQ(text(encoder.history()), expected);
  extract(archive_of({packed("a", first, first_stream), packed("b", encoder.history(), second_stream)}));
  EXPECT_EQ(out("b"), expected);
}

// Data, a gap, then the data again: output beyond the window with matches across its end.
Bytes beyond_window(size_t first, size_t gap) {
  Bytes data = rarpack::binary_like(first, 7);
  Bytes middle = rarpack::binary_like(gap, 8);
  Bytes out = data;
  out.insert(out.end(), middle.begin(), middle.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST_F(UnrolloDecoder, OutputLongerThanTheWindow) {
  Bytes content = beyond_window(1600000, 1500000);
  rarpack::Encoder encoder;
  Bytes stream = encoder.pack(content.data(), content.size(), false);
  EXPECT_GT(encoder.stats().far_slots, 0u);
  extract(archive_of({packed("big.bin", content, stream)}));
  std::string got = out("big.bin");
  EXPECT_EQ(got.size(), content.size());
  EXPECT_TRUE(got == text(content));
}

TEST_F(UnrolloDecoder, TheSmallWindowServesWhenMemoryIsShort) {
  Bytes small = beyond_window(400000, 500000);
  rarpack::EncoderOptions one_megabyte;
  one_megabyte.window = 0x100000;
  rarpack::Encoder small_encoder(one_megabyte);
  Bytes small_stream = small_encoder.pack(small.data(), small.size(), false);
  Bytes large = beyond_window(1200000, 100000);
  rarpack::Encoder large_encoder;
  Bytes large_stream = large_encoder.pack(large.data(), large.size(), false);
  EXPECT_GT(large_encoder.stats().far_slots, 0u);

  // Literals only, so that the first write comes exactly 259 bytes before the window's end; the
  // declared size ends inside the last write's first piece, before the part from the window's start.
  rarpack::Encoder literal_encoder(one_megabyte);
  Bytes literal_stream = literal_encoder.pack_tokens(noise(0x100000 + 5000, 3), false);
  Bytes literal_content = literal_encoder.history();
  rarpack::FileBlock clipped = packed("clipped.bin", literal_content, literal_stream);
  clipped.unp_size = 0x100000 - 1;

  sim::PhoneOptions options;
  options.heap = 3u << 20;  // room for 1 MB, not for 4 MB
  boot(options);
  rarpack::FileBlock small_block = packed("small.bin", small, small_stream);
  small_block.flags = rarpack::dictionary_flags(0x100000);
  extract(archive_of({small_block, packed("large.bin", large, large_stream), clipped}));
  EXPECT_TRUE(out("small.bin") == text(small)) << "output beyond the window, matches across its end";
  EXPECT_FALSE(exists(std::string(kFolder) + "large.bin")) << "copies from beyond 1 MB cannot be right";
  EXPECT_TRUE(out("clipped.bin") == text(literal_content).substr(0, 0x100000 - 1));
}

// Matches across the window's end, as the destination, the source or both cross it. Each entry
// runs two laps from input read long before, so that nothing but the crossing itself can set
// the decoder right again.
TEST_F(UnrolloDecoder, MatchesAcrossTheWindowEnd) {
  for (uint32_t ring : {0x400000u, 0x100000u}) {
    std::vector<const rarpack::CrossingFixture*> fixtures;
    std::vector<rarpack::FileBlock> blocks;
    std::vector<Bytes> contents;
    for (const rarpack::CrossingFixture& f : rarpack::crossing_fixtures()) {
      if (f.ring != ring) continue;
      SCOPED_TRACE(std::string(f.name) + (ring < 0x400000 ? ", 1 MB window" : ", 4 MB window"));
      Bytes content;
      rarpack::EncoderStats stats;
      Bytes stream = rarpack::pack_crossing(f, content, &stats);
      EXPECT_EQ(stats.ring_crossings[int(f.kind)], 2u);
      EXPECT_EQ(stats.table_sets, f.after_table_switch ? 3u : 1u);
      EXPECT_LT(stream.size(), 30000u) << "two laps come from one read of the input";
      blocks.push_back(packed(std::to_string(blocks.size()), content, stream));
      blocks.back().flags = rarpack::dictionary_flags(ring);
      contents.push_back(std::move(content));
      fixtures.push_back(&f);
    }
    sim::PhoneOptions options;
    if (ring < 0x400000) options.heap = 3u << 20;  // room for 1 MB, not for 4 MB
    boot(options);
    phone().files().set_total_space(0, 256u << 20);
    extract(archive_of(blocks));
    for (size_t k = 0; k < fixtures.size(); ++k) {
      SCOPED_TRACE(std::string(fixtures[k]->name) + (ring < 0x400000 ? ", 1 MB window" : ", 4 MB window"));
      std::string got = out(std::to_string(k));
      EXPECT_EQ(got.size(), contents[k].size());
      EXPECT_TRUE(got == text(contents[k])) << "first wrong byte at "
                                            << std::mismatch(got.begin(), got.end(), contents[k].begin()).first - got.begin();
    }
  }
}

// A table set whose first length symbol repeats a previous length that does not exist.
Bytes repeat_at_table_start() {
  rarpack::BitWriter w;
  w.put(0, 2);                 // LZ block, lengths not added to old ones
  w.put(1, 4);                 // bit-length symbol 0: 1 bit
  w.put(15, 4), w.put(13, 4);  // symbols 1-15: none
  w.put(1, 4);                 // symbol 16: 1 bit
  w.put(15, 4), w.put(1, 4);   // symbols 17-19: none
  w.put(1, 1);                 // symbol 16 at position 0
  w.put(0, 3);
  for (int i = 0; i < 40; ++i) w.put(0, 8);
  return w.finish();
}

TEST_F(UnrolloDecoder, DamagedStreamsEndTheirEntryOnly) {
  Bytes content = rarpack::text_like(60000, 9);
  rarpack::Encoder encoder;
  Bytes stream = encoder.pack(content.data(), content.size(), false);
  Bytes cut(stream.begin(), stream.begin() + stream.size() / 2);

  std::vector<rarpack::FileBlock> blocks = {
      packed("ppm", content, Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}),
      packed("repeat", content, repeat_at_table_start()),
      packed("cut", content, cut),
      packed("short", Bytes(content.begin(), content.begin() + 1000), stream),
      packed("long", Bytes(content.size() + 5000, 'x'), stream),
      stored("after", "still here"),
  };
  extract(archive_of(blocks));
  EXPECT_EQ(out("ppm"), "");
  EXPECT_EQ(out("repeat"), "");
  EXPECT_LE(out("cut").size(), content.size());
  EXPECT_EQ(out("short"), text(content).substr(0, 1000)) << "never more than declared";
  EXPECT_TRUE(out("long") == text(content)) << "short of the declared size";
  EXPECT_EQ(out("after"), "still here");
}

}  // namespace
