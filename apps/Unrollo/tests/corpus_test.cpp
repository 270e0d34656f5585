// Archives made by the real archiver (the shared corpus): every entry the decoders support comes
// out with the CRC-32 its header records; the others end as they should without harming the rest.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "text/codepage.h"
#include "unrollo_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace unrollo_test;

const std::set<int> kDecodedVersions = {15, 20, 26, 29, 36};

std::string file_bytes(const fs::path& p) {
  if (!fs::is_regular_file(p)) return "";
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out.substr(0, out.find('\0'));
}

// One file entry of an archive's listing.
struct Row {
  std::string name;  // 8-bit, as the archive holds it
  int version = 0, method = 0;
  uint32_t unpacked = 0;
  std::string crc;  // 8 hex digits
  std::string flags, first_block, reference;
};

std::vector<Row> file_rows(const fs::path& listing) {
  std::vector<Row> rows;
  std::ifstream in(listing);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string field; std::getline(ss, field, '\t');) f.push_back(field);
    if (f.size() < 15 || f[2] != "FILE") continue;
    f.resize(17);
    rows.push_back({unescape(f[5]), std::stoi(f[6]), std::stoi(f[7]), uint32_t(std::stoul(f[10])), f[11], f[13],
                    f[14], f[16]});
  }
  return rows;
}

enum class Expect { Crc, Prefix, Empty, Absent, Folder, Any };

// What the walk and the decoders make of an entry; `chain_intact` follows a solid stream.
Expect expectation(const Row& r, bool& chain_intact) {
  auto has = [](const std::string& s, const char* what) { return s.find(what) != std::string::npos; };
  if (has(r.flags, "is_dir")) return Expect::Folder;
  if (has(r.name, "?")) return Expect::Absent;  // no such file name on the phone
  if (has(r.flags, "encrypted") || has(r.flags, "split")) return Expect::Any;
  if (r.method == 0) return Expect::Crc;
  if (r.unpacked == 0) return Expect::Empty;
  bool solid = has(r.flags, "solid");
  Expect e;
  if (!kDecodedVersions.count(r.version))
    e = Expect::Empty;
  else if (solid && !chain_intact)
    e = Expect::Any;
  else if (r.first_block == "PPM")
    e = Expect::Empty;
  else if (has(r.reference, "filter"))
    e = Expect::Prefix;
  else
    e = Expect::Crc;
  chain_intact = e == Expect::Crc;
  return e;
}

class UnrolloCorpus : public UnrolloTest {};

TEST_F(UnrolloCorpus, SupportedEntriesComeOutWithTheirRecordedCrc) {
  const fs::path corpus = CORPUS_RAR;
  ASSERT_TRUE(fs::exists(corpus / "MANIFEST.tsv")) << corpus;
  std::vector<fs::path> archives;
  for (const auto& e : fs::directory_iterator(corpus))
    if (e.is_regular_file() && e.path().filename() != "MANIFEST.tsv") archives.push_back(e.path());
  std::sort(archives.begin(), archives.end());
  ASSERT_GT(archives.size(), 50u);

  int checked = 0;
  boot();
  for (const fs::path& archive : archives) {
    SCOPED_TRACE(archive.filename().string());
    fs::remove_all(host_path("0:\\c"));
    extract(bytes(file_bytes(archive)), "0:\\c.rar");
    bool chain_intact = true;
    for (const Row& r : file_rows(corpus / "listings" / (archive.filename().string() + ".tsv"))) {
      SCOPED_TRACE(r.name);
      fs::path p = host_path("0:\\c\\" + sim::utf8_from_cp1251(r.name));
      std::string got = file_bytes(p);
      char crc[9];
      std::snprintf(crc, sizeof(crc), "%08x", rarpack::crc32(reinterpret_cast<const uint8_t*>(got.data()), got.size()));
      switch (expectation(r, chain_intact)) {
        case Expect::Crc:
          EXPECT_EQ(crc, r.crc);
          ++checked;
          break;
        case Expect::Prefix: {
          std::string truth = file_bytes(corpus / "content" / (r.crc + "-" + std::to_string(r.unpacked) + ".bin"));
          ASSERT_EQ(truth.size(), r.unpacked);
          EXPECT_EQ(got, truth.substr(0, got.size()));
          break;
        }
        case Expect::Empty:
          EXPECT_TRUE(fs::is_regular_file(p));
          EXPECT_EQ(got, "");
          break;
        case Expect::Absent:
          EXPECT_FALSE(fs::exists(p));
          break;
        case Expect::Folder:
          EXPECT_FALSE(fs::is_regular_file(p));
          break;
        case Expect::Any:
          EXPECT_LE(got.size(), r.unpacked);
          break;
      }
    }
  }
  EXPECT_GE(checked, 48) << "entries whose CRC was checked";
}

}  // namespace
