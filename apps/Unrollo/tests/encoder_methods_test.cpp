// The RAR 2.0 and 1.5 decoders on streams from the test-side encoders: RAR 2.0 LZ blocks and
// multimedia blocks of 1 to 4 channels with table switches inside the entry; RAR 1.5 streams
// with long matches and the literal-only mode.
#include "encoder15.h"
#include "encoder20.h"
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

}  // namespace
