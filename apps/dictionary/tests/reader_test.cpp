// The dictionary's 7z reader, run on the phone by the probe program: archives made by 7-Zip
// (the shared corpus) and archives made here with every part of the layout under control.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "phone_fixture.h"
#include "sevenzip_writer.h"

namespace {

namespace fs = std::filesystem;
using phonetest::PhoneTest;
using std::string_literals::operator""s;

// The probe writes its report to this path plus ".txt" and each unpacked stream to this path plus
// ".index".
const char kArchive[] = "0:\\a.7z";

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Probe {
  std::vector<std::string> report;   // the lines of the probe's report
  std::vector<std::string> streams;  // what each index from 0 unpacked to
};

class Reader : public PhoneTest {
 protected:
  // A fresh boot per call keeps earlier archives and reader state out of each run.
  Probe probe(const std::string& archive) {
    put_file(kArchive, archive);
    boot();
    EXPECT_TRUE(start("Un7zProbe", kArchive));
    Probe result;
    std::istringstream report(read_file(std::string(kArchive) + ".txt"));
    for (std::string line; std::getline(report, line);) result.report.push_back(line);
    // The report has one line for -1 and one for maxcnt besides the stream lines, so 5 lines give
    // indices 0 to 2. A "refused" report of one line reads no stream files.
    for (size_t i = 0; i + 2 < result.report.size(); ++i)
      result.streams.push_back(read_file(std::string(kArchive) + "." + std::to_string(i)));
    return result;
  }
};

std::vector<std::string> refused() { return {"refused"}; }

sevenzip::Archive three_texts(bool encoded) {
  sevenzip::Archive a;
  a.encoded_header = encoded;
  // The middle stream is 3003 bytes, and the last holds zero bytes inside and at its end.
  a.folders = {{{"first stream\n"}}, {{std::string(3000, 'b') + "end"}}, {{"third\0with a zero\0"s}}};
  return a;
}

TEST_F(Reader, ReadsPlainAndEncodedHeaders) {
  for (bool encoded : {false, true}) {
    SCOPED_TRACE(encoded ? "encoded header" : "plain header");
    sevenzip::Archive a = three_texts(encoded);
    Probe p = probe(sevenzip::write(a));
    // Lines for -1, for streams 0 to 2, and for maxcnt 3.
    ASSERT_EQ(p.report.size(), 5u) << "indices -1 to 3";
    EXPECT_EQ(p.report.front(), "-1 none");
    EXPECT_EQ(p.report.back(), "3 none") << "maxcnt names no stream";
    ASSERT_EQ(p.streams.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p.streams[i], a.folders[i].files[0]);
  }
}

TEST_F(Reader, PlacesStreamsOneAfterAnotherFromTheSignature) {
  sevenzip::Archive a;
  a.folders = {{{"a"}}, {{"bb"}}, {{"ccc"}}};
  // Padding fixes the packed sizes, so offsets from the 32-byte signature are 32, 32+10 = 42 and
  // 42+20 = 62.
  a.folders[0].packed_to = 10;
  a.folders[1].packed_to = 20;
  a.folders[2].packed_to = 30;
  Probe p = probe(sevenzip::write(a));
  EXPECT_EQ(p.report, (std::vector<std::string>{"-1 none", "0 32 10 1", "1 42 20 2", "2 62 30 3", "3 none"}));
  EXPECT_EQ(p.streams, (std::vector<std::string>{"a", "bb", "ccc"}));
}

// Coder properties that hold the bytes 00 0C (a dictionary of 768 KB) must not be taken for the
// unpack-size record, in a plain header nor in an encoded one.
TEST_F(Reader, StepsOverPropertiesThatLookLikeRecordIds) {
  for (bool encoded : {false, true}) {
    sevenzip::Archive a = three_texts(encoded);
    // The dictionary size is stored low byte first as 0x000C0000 = 786432 bytes. The bytes 00 0C
    // inside the properties would read as the 0x0C unpack-size record if they were not skipped by
    // their length.
    for (auto& f : a.folders) f.props = "\x5D\x00\x00\x0C\x00"s;
    Probe p = probe(sevenzip::write(a));
    ASSERT_EQ(p.streams.size(), 3u) << (encoded ? "encoded" : "plain");
    EXPECT_EQ(p.streams[1], a.folders[1].files[0]);
  }
}

TEST_F(Reader, RefusesWhatIsOutsideTheSubset) {
  // Builds an encoded-header archive with only folder 1 changed.
  auto with = [](auto change) {
    sevenzip::Archive a = three_texts(true);
    change(a.folders[1]);
    return sevenzip::write(a);
  };
  std::string good = sevenzip::write(three_texts(false));
  auto patched = [&](size_t at, std::string bytes) {
    std::string a = good;
    a.replace(at, bytes.size(), bytes);
    return a;
  };
  size_t body = 0;
  for (size_t s : sevenzip::layout(three_texts(false)).packed_sizes) body += s;
  // The plain header starts after the signature and the body with 01 04 06, packpos 0, count 3 and
  // 09, six one-byte fields, so the first pack size comes next. 0xF0 there claims a four-byte
  // number.
  size_t first_pack_size = 32 + body + 6;  // 01 04 06 packpos count 09, then the first size
  struct Case {
    const char* what;
    std::string archive;
  } cases[] = {
      {"shorter than the signature header", good.substr(0, 31)},
      {"other first bytes", patched(0, "8z")},
      {"header offset past the end", patched(12, "\xFF\xFF\x00\x00"s)},
      {"header size past the end", patched(20, "\xFF\x0F\x00\x00"s)},
      {"high half of the offset", patched(16, "\x01"s)},
      {"truncated header", good.substr(0, good.size() - 3)},
      {"number with four leading 1-bits", patched(first_pack_size, "\xF0"s)},
      {"other LZMA properties", with([](sevenzip::Folder& f) { f.props[0] = 0x5E; })},
      {"LZMA2", with([](sevenzip::Folder& f) { f.coder = "\x21"; f.props = "\x10"; })},
      {"Copy", with([](sevenzip::Folder& f) { f.coder = "\x00"s; f.props = ""; })},
      {"BCJ before LZMA", with([](sevenzip::Folder& f) { f.bcj = true; })},
      {"solid folder", with([](sevenzip::Folder& f) { f.files.push_back("second file"); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(probe(c.archive).report, refused());
  }
}

TEST_F(Reader, RefusesAStreamThatDoesNotUnpack) {
  sevenzip::Archive a = three_texts(false);
  std::string bytes = sevenzip::write(a);
  sevenzip::Layout l = sevenzip::layout(a);
  // Byte 0 is kept and the rest of stream 1 is overwritten, so its header entries stay intact
  // while its data no longer unpacks.
  for (size_t i = 1; i < l.packed_sizes[1]; ++i) bytes[l.offsets[1] + i] = char(0xA5);
  Probe p = probe(bytes);
  ASSERT_EQ(p.report.size(), 5u);
  // report[0] is index -1, so report[2] is stream 1.
  EXPECT_EQ(p.report[2], "1 none");
  EXPECT_EQ(p.streams[0], a.folders[0].files[0]) << "the other streams are untouched";
}

// The shared corpus: archives of the LZMA-only subset read back to expected/, every other
// archive (LZMA2, BCJ, Copy, solid, other properties, no streams) is refused.
TEST_F(Reader, CorpusArchivesReadBackOrAreRefused) {
  const fs::path corpus = CORPUS_7Z;
  ASSERT_TRUE(fs::exists(corpus / "MANIFEST.tsv")) << corpus;
  // Only these corpus archives are in the subset; every other .7z there must be refused.
  const std::vector<std::string> subset = {"libarchive__7zip_lzma1", "made_lzma_single", "made_lzma_nonsolid_hc",
                                           "made_lzma_nonsolid_plainhdr"};
  size_t read_back = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (entry.path().extension() != ".7z") continue;
    std::string name = entry.path().stem();
    SCOPED_TRACE(name);
    Probe p = probe(file_bytes(entry.path()));
    if (std::find(subset.begin(), subset.end(), name) == subset.end()) {
      EXPECT_EQ(p.report, refused());
      continue;
    }
    std::vector<std::string> expected;
    // Directory order is unspecified, so expected and unpacked streams are compared after sorting
    // both.
    for (const auto& f : fs::recursive_directory_iterator(corpus / "expected" / name))
      if (f.is_regular_file()) expected.push_back(file_bytes(f.path()));
    std::sort(expected.begin(), expected.end());
    std::sort(p.streams.begin(), p.streams.end());
    EXPECT_EQ(p.streams, expected);
    ++read_back;
  }
  // Catches a subset archive that is absent from the corpus and so was never checked.
  EXPECT_EQ(read_back, subset.size()) << "every archive of the subset is in the corpus";
}

}  // namespace
