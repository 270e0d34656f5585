// The RAR 2.0 and 1.5 decoders on streams from the test-side encoders: RAR 2.0 LZ blocks and
// multimedia blocks of 1 to 4 channels with table switches inside the entry; RAR 1.5 streams
// with long matches and the literal-only mode.
#include "encoder15.h"
#include "encoder20.h"
#include "files/files.h"
#include "sample.h"
#include "unrollo_fixture.h"

namespace {

using namespace unrollo_test;

class UnrolloEncoders : public UnrolloTest {
 protected:
  std::string round_trip(const Bytes& data, const rarpack::Encoder20Options& options) {
    rarpack::FileBlock b = packed("t.bin", data, rarpack::pack20(data.data(), data.size(), options));
    b.unp_ver = 20;
    extract(archive_of({b}));
    return out("t.bin");
  }
};

// 256 different bytes: nothing to match, so all literals.
std::vector<uint8_t> no_repeats() {
  std::vector<uint8_t> data;
  for (int i = 0; i < 256; ++i) data.push_back(uint8_t(i * 97));
  return data;
}

TEST_F(UnrolloEncoders, LzBlocks) {
  Bytes data = rarpack::text_like(60000, 7);
  Bytes bin = rarpack::binary_like(30000, 8);
  data.insert(data.end(), bin.begin(), bin.end());
  rarpack::Encoder20Options options;
  options.block_symbols = 500;
  EXPECT_EQ(round_trip(data, options), text(data));
}

TEST_F(UnrolloEncoders, MultimediaBlocks) {
  for (unsigned channels = 1; channels <= 4; ++channels)
    for (size_t frames : {40, 200, 3001}) {
      Bytes data = rarpack::wave_like(channels, frames, 5);
      rarpack::Encoder20Options options;
      options.channels = channels;
      options.block_symbols = 1000;
      EXPECT_EQ(round_trip(data, options), text(data)) << channels << " channels, " << frames << " frames";
    }
}

TEST_F(UnrolloEncoders, Rar15Streams) {
  for (const Bytes& data : {no_repeats(), rarpack::text_like(60000, 3), rarpack::binary_like(30000, 3)}) {
    rarpack::Encoder15Stats stats;
    rarpack::FileBlock b = packed("t.bin", data, rarpack::pack15(data.data(), data.size(), &stats));
    b.unp_ver = 15;
    extract(archive_of({b}));
    EXPECT_GT(stats.literal_mode_entries, 0u);
    EXPECT_EQ(out("t.bin"), text(data)) << data.size() << " bytes";
  }
}

// Zeros, but for a stretch copied from 20111 bytes back across the end of a window of `ring`
// bytes, and copies of bits of it across that end further on: matches whose destination, and
// matches whose source, cross the end (zeros keep the encoders quick).
Bytes across_window_end(uint32_t ring) {
  Bytes out(ring + 40000, 0);
  uint64_t x = 88172645463325252ull;
  for (size_t i = ring - 2000 - 20111; i < ring + 2000 - 20111; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    out[i] = uint8_t(x);
  }
  for (size_t i = ring - 2000; i < ring + 2000; ++i) out[i] = out[i - 20111];
  for (size_t k = 0; k < 8; ++k)
    for (size_t i = 0; i < 250; ++i) out[ring + 5000 + k * 4000 + i] = out[ring - 1 - k * 30 + i];
  return out;
}

TEST_F(UnrolloEncoders, EveryMethodAcrossTheWindowEnd) {
  struct Case {
    const char* method;
    uint8_t version;
    unsigned channels;  // RAR 2.0: 0 for LZ blocks
  };
  const Case cases[] = {{"RAR 2.0 LZ", 20, 0}, {"RAR 2.0, 3 channels", 20, 3}, {"RAR 1.5", 15, 0}};
  // The loop and its checks are the RAR 2.9 decoder's, shown at the 4 MB window's end there; the
  // 1 MB window makes the laps short.
  const uint32_t ring = 0x100000;
  Bytes data = across_window_end(ring);
  std::vector<rarpack::FileBlock> blocks;
  for (const Case& c : cases) {
    rarpack::Encoder20Options options;
    options.channels = c.channels;
    Bytes stream = c.version == 15 ? rarpack::pack15(data.data(), data.size())
                                   : rarpack::pack20(data.data(), data.size(), options);
    blocks.push_back(packed(c.method, data, stream));
    blocks.back().unp_ver = c.version;
    blocks.back().flags = rarpack::dictionary_flags(c.version == 15 ? 0x10000 : 0x100000);
  }
  sim::PhoneOptions options;
  options.heap = 3u << 20;  // room for the 1 MB window, not for the 4 MB one
  boot(options);
  extract(archive_of(blocks));
  for (const rarpack::FileBlock& b : blocks) {
    SCOPED_TRACE(b.name);
    std::string got = out(b.name);
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == text(data));
  }
  EXPECT_EQ(phone().log().with("MSG"), std::vector<std::string>{});
}

}  // namespace
