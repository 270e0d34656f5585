// The RAR 2.0 and 1.5 encoders checked against unar, run as a black box: RAR 2.0 LZ blocks with
// every match form, multimedia blocks of 1 to 4 channels, and RAR 1.5 streams with every match
// form and the literal-only mode must come back byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive.h"
#include "crc32.h"
#include "encoder15.h"
#include "encoder20.h"
#include "sample.h"

namespace {

namespace fs = std::filesystem;
using rarpack::Encoder20Options;
using rarpack::Encoder20Stats;

// A one-entry archive holding `data` as the given packed stream.
std::vector<uint8_t> one_entry(const std::vector<uint8_t>& data, uint8_t unp_ver, std::vector<uint8_t> packed) {
  rarpack::FileBlock b;
  b.name = "t.bin";
  b.unp_ver = unp_ver;
  b.unp_size = uint32_t(data.size());
  b.file_crc = rarpack::crc32(data.data(), data.size());
  b.flags = rarpack::dictionary_flags(1u << 20);
  b.packed = std::move(packed);
  std::vector<uint8_t> out = rarpack::archive_start();
  for (const auto& part : {rarpack::file_block(b), rarpack::end_block()}) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<uint8_t> archive20(const std::vector<uint8_t>& data, const Encoder20Options& options,
                               Encoder20Stats* stats) {
  return one_entry(data, 20, rarpack::pack20(data.data(), data.size(), options, stats));
}

// What unar extracts from the archive.
std::vector<uint8_t> unar_extract(const std::vector<uint8_t>& archive) {
  char pattern[] = "/tmp/rarpack20-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  std::ofstream(dir / "t.rar", std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
  std::string line = "unar -q -f -D -o " + (dir / "out").string() + " " + (dir / "t.rar").string() + " >/dev/null 2>&1";
  std::vector<uint8_t> got;
  if (std::system(line.c_str()) == 0) {
    std::ifstream in(dir / "out" / "t.bin", std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  return got;
}

// Text with repeats near and far, so that every match form turns up.
std::vector<uint8_t> lz_sample() {
  std::vector<uint8_t> data = rarpack::text_like(120000, 7);
  std::vector<uint8_t> bin = rarpack::binary_like(60000, 8);
  data.insert(data.end(), bin.begin(), bin.end());
  for (int i = 0; i < 300; ++i) data.push_back(uint8_t(i % 7 == 0 ? 'x' : 'a' + i % 3));
  return data;
}

// 256 different bytes: nothing to match, so all literals.
std::vector<uint8_t> no_repeats() {
  std::vector<uint8_t> data;
  for (int i = 0; i < 256; ++i) data.push_back(uint8_t(i * 97));
  return data;
}

TEST(Rarpack20, LzBlocksComeBackFromUnar) {
  std::vector<uint8_t> data = lz_sample();
  for (size_t block : {size_t(1) << 20, size_t(500)}) {
    Encoder20Options options;
    options.block_symbols = block;
    Encoder20Stats stats;
    std::vector<uint8_t> archive = archive20(data, options, &stats);
    EXPECT_GT(stats.literals, 0u);
    EXPECT_GT(stats.last_matches, 0u);
    EXPECT_GT(stats.repeats, 0u);
    EXPECT_GT(stats.short_matches, 0u);
    EXPECT_GT(stats.long_matches, 0u);
    EXPECT_EQ(stats.table_sets > 1, block == 500);
    EXPECT_TRUE(unar_extract(archive) == data) << "block " << block;
  }
}

TEST(Rarpack20, MultimediaBlocksComeBackFromUnar) {
  for (unsigned channels = 1; channels <= 4; ++channels) {
    Encoder20Options options;
    options.channels = channels;
    options.block_symbols = 7000;  // table switches land on every channel
    std::vector<uint8_t> data = rarpack::wave_like(channels, 9001, channels);
    Encoder20Stats stats;
    std::vector<uint8_t> archive = archive20(data, options, &stats);
    EXPECT_GT(stats.table_sets, 1u);
    EXPECT_TRUE(unar_extract(archive) == data) << channels << " channels";
  }
}

TEST(Rarpack20, EmptyAndTinyEntriesComeBackFromUnar) {
  for (const std::vector<uint8_t>& data : {std::vector<uint8_t>{}, std::vector<uint8_t>{'a'}, std::vector<uint8_t>{0, 0, 0, 0}}) {
    EXPECT_TRUE(unar_extract(archive20(data, {}, nullptr)) == data) << data.size() << " bytes";
  }
}

TEST(Rarpack15, StreamsComeBackFromUnar) {
  struct Sample {
    const char* name;
    std::vector<uint8_t> data;
  };
  const Sample samples[] = {
      {"empty", {}},
      {"one byte", {'q'}},
      {"literal run", no_repeats()},  // 17 literals in a row switch to literals only
      {"text", rarpack::text_like(100000, 3)},
      {"binary", rarpack::binary_like(50000, 3)},  // many escapes from the literal-only mode
  };
  for (const Sample& s : samples) {
    rarpack::Encoder15Stats stats;
    std::vector<uint8_t> archive = one_entry(s.data, 15, rarpack::pack15(s.data.data(), s.data.size(), &stats));
    if (s.data.size() >= 256) {
      EXPECT_GT(stats.literal_mode_entries, 0u) << s.name;
    }
    if (s.data.size() > 300) {
      EXPECT_GT(stats.long_matches, 0u) << s.name;
      EXPECT_GT(stats.short_matches, 0u) << s.name;
      EXPECT_GT(stats.recent_distances, 0u) << s.name;
      EXPECT_GT(stats.literal_mode_exits, 0u) << s.name;
    }
    EXPECT_TRUE(unar_extract(archive) == s.data) << s.name;
  }
}

TEST(Rarpack15, RepeatsOfTheLastMatchComeBackFromUnar) {
  // The same 3-byte match again and again: the repeat code, then the single-bit form.
  std::vector<uint8_t> data = {'a', 'b', 'c', 'x', 'y'};
  for (int i = 0; i < 12; ++i) {
    data.insert(data.end(), {'a', 'b', 'c'});
    data.push_back(uint8_t('0' + i));
  }
  rarpack::Encoder15Stats stats;
  std::vector<uint8_t> archive = one_entry(data, 15, rarpack::pack15(data.data(), data.size(), &stats));
  EXPECT_GT(stats.last_repeats, 2u);
  EXPECT_TRUE(unar_extract(archive) == data);
}

}  // namespace
