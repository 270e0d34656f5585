// The RAR 2.0 decoder: hand-built streams with flat codes, where every symbol's effect on the
// output can be worked out by hand, and real multi-channel streams from split volumes.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bit_writer.h"
#include "huffman.h"
#include "unrollo_fixture.h"

namespace {

using namespace unrollo_test;

constexpr unsigned kMain = 298, kDist = 48, kRep = 28, kAudio = 257;
constexpr unsigned kFlatBitLength = 5;  // every length symbol of the bit-length code

// A RAR 2.0 stream whose codes give every symbol of a table the same length.
class Stream20 {
 public:
  // A table set of flat codes, each length sent as a plain bit-length symbol.
  void lz_tables(bool keep = false) {
    header(false, keep);
    lengths({{kMain, 9}, {kDist, 6}, {kRep, 5}});
  }
  void audio_tables(unsigned channels) {
    header(true, false);
    w_.put(channels - 1, 2);
    std::vector<std::pair<unsigned, unsigned>> sets(channels, {kAudio, 9});
    lengths(sets);
  }
  void sym(unsigned s) { w_.put(s, 9); }  // main and audio codes: flat 9 bits, in symbol order
  void dist_slot(unsigned s) { w_.put(s, 6); }
  void rep_slot(unsigned s) { w_.put(s, 5); }
  void bits(uint32_t v, unsigned n) {
    if (n) w_.put(v, n);
  }
  // The raw bit-length symbols of a table set, for damaged sets.
  void header(bool audio, bool keep) {
    w_.put(audio, 1);
    w_.put(keep, 1);
  }
  void bit_length_code() {
    for (int i = 0; i < 19; ++i) w_.put(kFlatBitLength, 4);
  }
  void length_symbol(unsigned s) { w_.put(s, kFlatBitLength); }
  Bytes finish() {
    for (int i = 0; i < 8; ++i) w_.put(0, 8);  // room for the decoder's look-ahead
    return w_.finish();
  }

 private:
  void lengths(const std::vector<std::pair<unsigned, unsigned>>& sets) {
    bit_length_code();
    for (auto [count, length] : sets)
      for (unsigned i = 0; i < count; ++i) length_symbol(length);
  }
  rarpack::BitWriter w_;
};

class UnrolloDecoder20 : public UnrolloTest {
 protected:
  std::string decode(Stream20& s, const std::string& expected) {
    rarpack::FileBlock b = packed("t.bin", bytes(expected), s.finish());
    b.unp_ver = 20;
    extract(archive_of({b}));
    return out("t.bin");
  }
};

// Length symbol of a plain length 2-9: slots 0-7 carry no extra bits.
constexpr unsigned kLongMatch = 270, kRepeatLast = 256, kOldDist1 = 257, kShortMatch = 261;

// Appends a match as the decoder makes it: byte after byte, so short distances repeat.
void copy(std::string& out, size_t distance, size_t length) {
  for (size_t i = 0; i < length; ++i) out += out[out.size() - distance];
}

TEST_F(UnrolloDecoder20, EachLzSymbolKindGivesItsBytes) {
  Stream20 s;
  s.lz_tables();
  std::string expected = "abc";
  for (char c : expected) s.sym(uint8_t(c));
  s.sym(kLongMatch + 0);  // length 3
  s.dist_slot(2);         // distance 3
  copy(expected, 3, 3);
  s.sym(kRepeatLast);  // the same match again, recorded again
  copy(expected, 3, 3);
  s.sym(kShortMatch + 0);  // length 2, distance 1 + 2 extra bits
  s.bits(1, 2);            // distance 2
  copy(expected, 2, 2);
  s.sym(kRepeatLast);  // repeats the short match
  copy(expected, 2, 2);
  s.sym(kOldDist1 + 2);  // third-last distance: the repeated long match's 3
  s.rep_slot(3);         // length 5
  copy(expected, 3, 5);
  EXPECT_EQ(decode(s, expected), expected);
}

TEST_F(UnrolloDecoder20, FarDistancesLengthenTheirMatches) {
  // A 256-byte period that a far copy shifts, so a wrong length or offset shows.
  std::string expected;
  Stream20 s;
  s.lz_tables();
  for (int i = 0; i < 256; ++i) {
    s.sym(unsigned(i * 7 % 256));
    expected += char(i * 7 % 256);
  }
  // Length slots 0-7 are lengths 3-10 without extra bits.
  auto long_match = [&](unsigned base_length, unsigned dist_slot, uint32_t slot_first, unsigned dist_bits,
                        uint32_t distance, unsigned length) {
    s.sym(kLongMatch + base_length - 3);
    s.dist_slot(dist_slot);
    s.bits(distance - slot_first, dist_bits);
    copy(expected, distance, length);
  };
  while (expected.size() < 300000) long_match(10, 15, 193, 6, 256, 10);
  long_match(3, 16, 257, 7, 300, 3);  // no bonus below 0x2000
  s.sym(kOldDist1);                                                // distance 300 again
  s.rep_slot(2);                                                   // base length 4, +1 from 0x101
  copy(expected, 300, 5);
  long_match(3, 26, 8193, 12, 9000, 4);       // +1
  long_match(3, 36, 262145, 16, 300000, 5);  // +2
  s.sym(kOldDist1);                    // 300000 again: +3 on a repeat
  s.rep_slot(0);
  copy(expected, 300000, 5);
  s.sym('!');
  expected += '!';
  std::string got = decode(s, expected);
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

TEST_F(UnrolloDecoder20, RepeatWithoutAnEarlierMatchWritesNothing) {
  Stream20 s;
  s.lz_tables();
  s.sym(kRepeatLast);
  s.sym('x');
  s.sym('y');
  EXPECT_EQ(decode(s, "xy"), "xy");
}

TEST_F(UnrolloDecoder20, RepeatLengthAtTheStartOfATableSetFailsTheEntry) {
  Stream20 s;
  s.header(false, false);
  s.bit_length_code();
  s.length_symbol(16);
  s.bits(0, 2);
  EXPECT_EQ(decode(s, "abc"), "");
}

// With all weights 0 (the first 32 bytes of a channel) the prediction is the channel's previous
// byte, so each byte is the previous one of its channel minus the delta.
TEST_F(UnrolloDecoder20, AudioBytesGoToTheirChannelsInTurn) {
  Stream20 s;
  s.audio_tables(3);
  const uint8_t deltas[8] = {1, 10, 100, 2, 20, 200, 3, 30};
  for (uint8_t d : deltas) s.sym(d);
  uint8_t prev[3] = {0, 0, 0};
  std::string expected;
  for (int i = 0; i < 8; ++i) expected += char(prev[i % 3] = uint8_t(prev[i % 3] - deltas[i]));
  // The next byte would be channel 2's; a set of two channels restarts at channel 0.
  s.sym(256);
  s.audio_tables(2);
  s.sym(5);
  expected += char(prev[0] - 5);
  EXPECT_EQ(decode(s, expected), expected);
}

// Deltas of 1 make the bytes count down from 0xFF; after 32 of them the error sum of "E + Delta1"
// (7 per byte) is the smallest, tied with the shared delta's, so Weight1 rises to 1 and only then:
// the 33rd byte, delta 0, is predicted as (8 * -32 - 1) >> 3 = -33, byte 0xDF, not 0xE0.
TEST_F(UnrolloDecoder20, AudioWeightsMoveOnlyAfterEach32Bytes) {
  Stream20 s;
  s.audio_tables(1);
  std::string expected;
  for (int i = 1; i <= 32; ++i) {
    s.sym(1);
    expected += char(256 - i);
  }
  s.sym(0);
  expected += '\xDF';
  EXPECT_EQ(decode(s, expected), expected);
}

// A table switch after an entry's last byte lies in that entry's packed data; the next solid
// entry starts with the switched-to codes (here a multimedia set) without a set of its own.
TEST_F(UnrolloDecoder20, ATableSwitchEndingAnEntryServesTheNextSolidOne) {
  Stream20 first;
  first.lz_tables();
  first.sym('a');
  first.sym('b');
  first.sym(269);
  first.audio_tables(1);
  Stream20 second;
  second.sym(5);  // the channel's first byte: 0 - 5
  rarpack::FileBlock a = packed("a.bin", bytes("ab"), first.finish());
  rarpack::FileBlock b = packed("b.bin", bytes("\xFB"), second.finish(), true);
  a.unp_ver = b.unp_ver = 20;
  extract(archive_of({a, b}));
  EXPECT_EQ(out("a.bin"), "ab");
  EXPECT_EQ(out("b.bin"), "\xFB");
}

// Real streams of 2, 3 and 4 channels: split entries, whose parts joined make one stream.
struct SplitEntry {
  const char* name;
  std::vector<std::pair<const char*, uint32_t>> parts;  // volume, data offset
  std::vector<uint32_t> sizes;
  const char* content;  // the corpus' content file
};

std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(UnrolloDecoder20, SplitMultimediaStreamsJoinedDecode) {
  const std::filesystem::path corpus = CORPUS_RAR;
  const SplitEntry entries[] = {
      {"exe", {{"sharp__Rar2.multi.rar", 90 + 44}, {"sharp__Rar2.multi.r00", 20 + 44}}, {9866, 8483},
       "cfb109c8-45056.bin"},
      {"jpg",
       {{"sharp__Rar2.multi.r00", 8547 + 44},
        {"sharp__Rar2.multi.r01", 20 + 44},
        {"sharp__Rar2.multi.r02", 20 + 44},
        {"sharp__Rar2.multi.r03", 20 + 44},
        {"sharp__Rar2.multi.r04", 20 + 44}},
       {1409, 9936, 9936, 9936, 7735},
       "088814e3-40372.bin"},
  };
  for (const SplitEntry& e : entries) {
    SCOPED_TRACE(e.name);
    Bytes stream;
    for (size_t i = 0; i < e.parts.size(); ++i) {
      std::string volume = file_bytes(corpus / e.parts[i].first);
      ASSERT_GE(volume.size(), e.parts[i].second + e.sizes[i]);
      stream.insert(stream.end(), volume.begin() + e.parts[i].second,
                    volume.begin() + e.parts[i].second + e.sizes[i]);
    }
    std::string truth = file_bytes(corpus / "content" / e.content);
    rarpack::FileBlock b = packed("t.bin", bytes(truth), stream);
    b.unp_ver = 20;
    extract(archive_of({b}));
    EXPECT_TRUE(out("t.bin") == truth);
  }
}

}  // namespace
