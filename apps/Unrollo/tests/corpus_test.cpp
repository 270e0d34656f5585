// Archives made by the real archiver (the shared corpus): every entry the decoders support comes
// out with the CRC-32 its header records, under the name an outside lister (lsar, run as a black
// box) gives it in code page 1251; the others end as they should without harming the rest, and
// the user is told when anything did not come out.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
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

// The file names lsar lists for an archive, in its order, with '/' as it prints them.
std::vector<std::string> lsar_names(const fs::path& archive) {
  std::string command = "lsar -j '" + archive.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string json;
  char buf[4096];
  for (size_t n; pipe && (n = fread(buf, 1, sizeof(buf), pipe.get())) > 0;) json.append(buf, n);
  std::vector<std::string> names;
  static const std::regex name(R"re("XADFileName": "((?:[^"\\]|\\.)*)")re");
  for (std::sregex_iterator i(json.begin(), json.end(), name), end; i != end; ++i) {
    std::string escaped = (*i)[1], plain;
    for (size_t k = 0; k < escaped.size(); ++k) plain += escaped[k] == '\\' && k + 1 < escaped.size() ? escaped[++k] : escaped[k];
    names.push_back(plain);
  }
  return names;
}

// A UTF-8 name as the phone writes it: code page 1251, '_' for each character it cannot hold,
// '\' between folders; returned as the host stores it (UTF-8).
std::string phone_name(const std::string& utf8) {
  std::string cp1251;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t c = uint8_t(utf8[i++]);
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= 0x7F >> more;
    for (; more > 0 && i < utf8.size(); --more) c = c << 6 | (uint8_t(utf8[i++]) & 0x3F);
    uint8_t b = c <= 0xFFFF ? sim::unicode_to_cp1251(char16_t(c)) : '?';
    cp1251 += c == '/' ? '\\' : (b == '?' && c != '?') ? '_' : char(b);
  }
  return sim::utf8_from_cp1251(cp1251);
}

enum class Expect { Crc, Prefix, Empty, Folder, Any };

// What the walk and the decoders make of an entry; `chain_intact` follows a solid stream.
Expect expectation(const Row& r, bool& chain_intact) {
  auto has = [](const std::string& s, const char* what) { return s.find(what) != std::string::npos; };
  if (has(r.flags, "is_dir")) return Expect::Folder;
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
    size_t messages = phone().log().with("MSG").size();
    extract(bytes(file_bytes(archive)), "0:\\c.rar");
    bool told = phone().log().with("MSG").size() > messages;
    std::vector<Row> rows = file_rows(corpus / "listings" / (archive.filename().string() + ".tsv"));
    // lsar joins the parts of split files across volumes: then only whole names pair up.
    std::vector<std::string> names = lsar_names(archive);
    bool in_order = names.size() == rows.size();
    bool chain_intact = true, all_out = true;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      SCOPED_TRACE(r.name);
      Expect expect = expectation(r, chain_intact);
      if (expect != Expect::Crc && expect != Expect::Folder && r.unpacked > 0) all_out = false;
      std::string name;
      if (in_order) {
        name = names[i];
      } else {
        std::string plain = r.name;
        std::replace(plain.begin(), plain.end(), '\\', '/');
        if (std::find(names.begin(), names.end(), plain) != names.end()) name = plain;
      }
      if (name.empty()) {
        EXPECT_EQ(expect, Expect::Any) << "every supported entry has a name from lsar";
        continue;
      }
      fs::path p = host_path("0:\\c\\" + phone_name(name));
      std::string got = file_bytes(p);
      char crc[9];
      std::snprintf(crc, sizeof(crc), "%08x", rarpack::crc32(reinterpret_cast<const uint8_t*>(got.data()), got.size()));
      switch (expect) {
        case Expect::Crc:
          EXPECT_TRUE(fs::is_regular_file(p)) << p;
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
        case Expect::Folder:
          EXPECT_FALSE(fs::is_regular_file(p));
          break;
        case Expect::Any:
          EXPECT_LE(got.size(), r.unpacked);
          break;
      }
    }
    EXPECT_EQ(told, !all_out) << "a message exactly when something did not come out";
  }
  EXPECT_GE(checked, 64) << "entries whose CRC was checked";
}

}  // namespace
