// The encoder checked against outside extractors run as black boxes: bsdtar and unar must give
// back what was packed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "archive.h"
#include "crc32.h"
#include "crossing.h"
#include "sample.h"

namespace fs = std::filesystem;
using rarpack::Entry;

namespace {

// Takes the first vector by value so it can append the second to that copy and return it without
// touching the caller's data.
std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Data, then the same data again after a gap: matches from more than 1 MB back.
std::vector<uint8_t> far_copies(size_t gap) {
  // The second copy of the same 1600000 bytes starts 1600000 + gap bytes after the first. With a
  // gap of 400000 the matches reach 2000000 back, and the whole file is 3600000 bytes.
  std::vector<uint8_t> first = rarpack::binary_like(1600000, 7);
  return concat(concat(first, rarpack::binary_like(gap, 8)), first);
}

// Chunks copied from distances that are multiples of 16, so every long match from distance slot
// 10 on has the same low 4 bits.
std::vector<uint8_t> aligned_copies() {
  std::vector<uint8_t> out = rarpack::binary_like(4096, 9);
  for (uint32_t i = 0; out.size() < 200000; ++i) {
    // The distance ranges from 16*4 = 64 to 16*253 = 4048. For i = 1, 7919 % 250 is 169, so the
    // distance is 16*173 = 2768. The output starts at 4096 bytes, so `from` never goes below zero.
    size_t distance = 16 * (4 + (i * 7919) % 250);
    size_t from = out.size() - distance;
    // The distance is at least 64, which is more than the 40 bytes copied, so a chunk never reads
    // bytes appended during its own copy. Indexing rather than holding iterators also stays valid
    // when push_back reallocates.
    for (size_t k = 0; k < 40; ++k) out.push_back(out[from + k]);
    // Puts a byte that varies with i between copied chunks.
    out.push_back(uint8_t(i * 31));
  }
  return out;
}

// One parameterized scenario: the entries to pack, tweaks to the default options, and checks on
// the encoder's counters.
struct Case {
  const char* name;
  // bsdtar reads no solid archives, and once a packed file passes 4 MiB it writes wrong bytes
  // at the file's start (and reports a CRC error); unar reads them all.
  bool bsdtar;
  std::function<std::vector<Entry>()> entries;
  std::function<void(rarpack::ArchiveOptions&)> setup;
  std::function<void(const rarpack::EncoderStats&)> uses;  // what the archive must exercise
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The third entry ends with the whole of a.txt, so its data repeats earlier data across files. The
// last entry checks that an empty file comes back as empty.
std::vector<Entry> mixed_files() {
  std::vector<uint8_t> text = rarpack::text_like(300000, 1);
  return {{"a.txt", text, false, false},
          {"d\\b.bin", rarpack::binary_like(400000, 2), false, false},
          {"d\\e\\again.txt", concat(rarpack::text_like(5000, 3), text), false, false},
          {"empty.txt", {}, false, false}};
}

// Only FarCopiesAfterTheWindowWrapped is big enough for the bsdtar limit. Its file is 1600000 +
// 1500000 + 1600000 = 4700000 bytes, which is past 4 MiB (4194304). Three cases are solid and one
// is oversized, so bsdtar is off for those four.
const Case kCases[] = {
    {"TextAndBinary", true, mixed_files, [](auto&) {},
     [](const rarpack::EncoderStats& s) {
       EXPECT_GT(s.long_matches, 0u);
       EXPECT_GT(s.short_matches, 0u);
       EXPECT_GT(s.last_matches, 0u);
       // Every slot of the repeats counter must have been used at least once.
       for (auto r : s.repeats) EXPECT_GT(r, 0u);
     }},
    {"SolidKeepingTables", false, mixed_files, [](auto& o) { o.solid = true; },
     [](const rarpack::EncoderStats& s) { EXPECT_GT(s.kept_table_entries, 0u); }},
    {"SolidWithNewTables", false, mixed_files,
     [](auto& o) {
       o.solid = true;
       o.encoder.keep_tables = false;
     },
     [](const rarpack::EncoderStats& s) { EXPECT_EQ(s.kept_table_entries, 0u); }},
    {"ManyTableSetsAsDifferences", true, mixed_files,
     [](auto& o) {
       o.encoder.block_tokens = 3000;
       o.encoder.delta = rarpack::TableDelta::Always;
     },
     [](const rarpack::EncoderStats& s) {
       // Blocks of 3000 tokens over about 775000 input bytes must produce more than ten blocks
       // with new tables.
       EXPECT_GT(s.new_table_blocks, 10u);
       EXPECT_EQ(s.delta_table_sets, s.table_sets);
     }},
    {"ManyTableSetsPlain", true, mixed_files,
     [](auto& o) {
       o.encoder.block_tokens = 3000;
       o.encoder.delta = rarpack::TableDelta::Never;
     },
     [](const rarpack::EncoderStats& s) { EXPECT_EQ(s.delta_table_sets, 0u); }},
    {"SmallWindow", true, mixed_files, [](auto& o) { o.encoder.window = 0x10000; }, [](auto&) {}},
    {"DistancesBeyondOneMegabyte", true,
     [] { return std::vector<Entry>{{"far.bin", far_copies(400000), false, false}}; }, [](auto&) {},
     [](const rarpack::EncoderStats& s) { EXPECT_GT(s.far_slots, 0u); }},
    {"FarCopiesAfterTheWindowWrapped", false,
     [] { return std::vector<Entry>{{"far.bin", far_copies(1500000), false, false}}; }, [](auto&) {},
     [](const rarpack::EncoderStats& s) { EXPECT_GT(s.far_slots, 0u); }},
    {"LowDistanceRepeats", true, [] { return std::vector<Entry>{{"aligned.bin", aligned_copies(), false, false}}; },
     [](auto&) {},
     [](const rarpack::EncoderStats& s) {
       EXPECT_GT(s.low_repeat_codes, 0u);
       EXPECT_GT(s.low_implied, 0u);
     }},
    {"StoredFilesAndFolders", true,
     [] {
       return std::vector<Entry>{{"d", {}, true, false},
                                 {"d\\s.txt", rarpack::text_like(70000, 4), false, true},
                                 {"d\\p.txt", rarpack::text_like(70000, 5), false, false}};
     },
     [](auto&) {}, [](auto&) {}},
    {"UnixHost", true, mixed_files, [](auto& o) { o.host_os = rarpack::kHostUnix; }, [](auto&) {}},
};

// A folder of its own for each test's archives and what the extractors make of them.
class Extractors : public ::testing::Test {
 protected:
  // mkdtemp rewrites the X's in place, so the pattern has to be a writable array and not a string
  // literal.
  Extractors() {
    char pattern[] = "/tmp/rarpack-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  // Removes the archive, the logs and every extracted file together.
  ~Extractors() override { fs::remove_all(dir_); }

  // Each call overwrites the same test.rar. The temporary stream is flushed and closed at the end
  // of the statement, before the path is handed to an extractor.
  fs::path write_archive(const std::vector<uint8_t>& bytes) {
    fs::path archive = dir_ / "test.rar";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return archive;
  }

  // Reads the whole file as raw bytes.
  static std::vector<uint8_t> read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Runs an extractor into its own folder and compares every file entry.
  void expect_extracts(const std::string& tool, const std::string& command, const std::vector<Entry>& entries) {
    fs::path out = dir_ / tool;
    fs::create_directories(out);
    // The extractor's stdout and stderr go to a per-tool log inside the test folder.
    std::string line = command + " >" + (dir_ / (tool + ".log")).string() + " 2>&1";
    // A nonzero exit status stops this helper before any file is compared.
    ASSERT_EQ(std::system(line.c_str()), 0) << tool << " failed: " << line;
    for (const Entry& e : entries) {
      std::string name = e.name;
      // Entry names use backslashes as separators, and the extracted tree uses slashes.
      std::replace(name.begin(), name.end(), '\\', '/');
      fs::path p = out / name;
      // For folders, only their existence is checked.
      if (e.folder) {
        EXPECT_TRUE(fs::is_directory(p)) << tool << ": " << name;
        continue;
      }
      std::vector<uint8_t> got = read(p);
      EXPECT_TRUE(got == e.data) << tool << ": " << name << " differs (" << got.size() << " bytes, "
                                 << e.data.size() << " expected)";
    }
  }

  fs::path dir_;
};

// Gives every parameterized case its own temporary folder through the fixture.
class RarpackTest : public Extractors, public ::testing::WithParamInterface<Case> {};

TEST_P(RarpackTest, OutsideExtractorsGiveBackTheFiles) {
  const Case& c = GetParam();
  std::vector<Entry> entries = c.entries();
  rarpack::ArchiveOptions options;
  // Options must be adjusted before make_archive reads them.
  c.setup(options);
  rarpack::EncoderStats stats;
  std::vector<uint8_t> bytes = rarpack::make_archive(entries, options, &stats);
  // The counters are checked before extraction, so a case that misses its feature fails even if
  // the files round-trip.
  c.uses(stats);
  fs::path archive = write_archive(bytes);

  // The output folder given with -o is the same dir_/unar that expect_extracts reads back.
  expect_extracts("unar", "unar -q -f -D -o " + (dir_ / "unar").string() + " " + archive.string(), entries);
  if (c.bsdtar)
    expect_extracts("bsdtar", "bsdtar -xf " + archive.string() + " -C " + (dir_ / "bsdtar").string(), entries);
}

// Names each instance after its case, for example Archives/RarpackTest.SmallWindow.
INSTANTIATE_TEST_SUITE_P(Archives, RarpackTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every window-crossing fixture in one archive, each entry with its own window.
TEST_F(Extractors, UnarGivesBackTheWindowCrossings) {
  // The archive is assembled by hand: the start block, one file block per fixture, then the end
  // block.
  std::vector<uint8_t> bytes = rarpack::archive_start();
  std::vector<Entry> entries;
  for (const rarpack::CrossingFixture& f : rarpack::crossing_fixtures()) {
    rarpack::FileBlock b;
    // Names are taken from the count before the push, which gives c0, c1, and so on.
    b.name = "c" + std::to_string(entries.size());
    // Each entry declares the window its own fixture's ring needs.
    b.flags = rarpack::dictionary_flags(f.ring);
    std::vector<uint8_t> content;
    // pack_crossing fills content with the expected unpacked bytes, so the size and CRC below are
    // taken from it after the call.
    b.packed = rarpack::pack_crossing(f, content, nullptr);
    b.unp_size = uint32_t(content.size());
    b.file_crc = rarpack::crc32(content.data(), content.size());
    std::vector<uint8_t> block = rarpack::file_block(b);
    bytes.insert(bytes.end(), block.begin(), block.end());
    entries.push_back({b.name, std::move(content), false, false});
  }
  std::vector<uint8_t> end = rarpack::end_block();
  bytes.insert(bytes.end(), end.begin(), end.end());
  fs::path archive = write_archive(bytes);
  // Only unar is run here.
  expect_extracts("unar", "unar -q -f -D -o " + (dir_ / "unar").string() + " " + archive.string(), entries);
}

}  // namespace
