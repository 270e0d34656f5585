// Record texts to stores: the items as written, the indexes, and errors that name their line.
#include <gtest/gtest.h>

#include <firmware/entries.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "phonerecords.h"

namespace {

namespace fs = std::filesystem;
namespace rec = sim::records;

// Parses a text expected to be valid. On failure it reports the error and returns an empty list,
// so later size checks fail instead of reading past the end.
std::vector<phonerecords::Record> parsed(const std::string& text) {
  std::string error;
  auto records = phonerecords::parse(text, error);
  EXPECT_TRUE(records) << error;
  return records ? *records : std::vector<phonerecords::Record>{};
}

// Each int is cut to a char, so 255 gives the byte 0xFF.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

TEST(PhoneRecords, ItemsInWrittenOrderWithTheirPayloads) {
  // The comment and blank lines are skipped. The CRLF's '\r' and the spaces around items and
  // commas do not reach the payloads, as the tag99 bytes {1, 2, 255} show.
  auto records = parsed(
      "# a comment, then a blank line\n"
      "\n"
      "last=Novák | first=Jan | mobile=+42060 | !home=1*#? | tag99=1, 2 ,255\r\n"
      "class=birth | type | text=Jana | start=2009-06-20 07:05 | end=2047-12-31 23:59 | class=7\n");
  ASSERT_EQ(records.size(), 2u);
  const auto& contact = records[0].items;
  ASSERT_EQ(contact.size(), 5u);
  // These expectations pin last, first, mobile and home to tags 35, 36, 44 and 45.
  EXPECT_EQ(contact[0].tag, 35);
  EXPECT_EQ(contact[0].payload, rec::text_payload(u"Novák"));
  EXPECT_EQ(contact[1].tag, 36);
  EXPECT_EQ(contact[2].tag, 44);
  // PKT_NUM: format, digit bytes, digits low nibble first, 15 ending an odd count.
  EXPECT_EQ(contact[2].payload, bytes({0, 0x91, 3, 0, 0, 0x24, 0x60, 0xF0}));
  EXPECT_FALSE(contact[2].ignored);
  // '!' flags only this item; it keeps its place, tag and payload.
  EXPECT_TRUE(contact[3].ignored);
  EXPECT_EQ(contact[3].tag, 45);
  EXPECT_EQ(contact[3].payload, bytes({0, 0x81, 2, 0, 0, 0xA1, 0xDB}));
  EXPECT_EQ(contact[4].tag, 99);
  EXPECT_EQ(contact[4].payload, bytes({1, 2, 255}));

  const auto& appointment = records[1].items;
  ASSERT_EQ(appointment.size(), 6u);
  // class=birth becomes the byte 16, and the last item, class=7, is a plain byte list {7}.
  EXPECT_EQ(appointment[0].payload, bytes({16}));
  // A bare `type` still makes an item with tag 25 and an empty payload.
  EXPECT_EQ(appointment[1].tag, 25);
  EXPECT_EQ(appointment[1].payload, "");
  EXPECT_EQ(appointment[3].tag, 22);
  // A date packs as the year's low byte and high byte (2009 = 0x07D9), then month, day, hour and
  // minute.
  EXPECT_EQ(appointment[3].payload, bytes({2009 & 0xFF, 2009 >> 8, 6, 20, 7, 5}));
  EXPECT_EQ(appointment[4].tag, 26);
  EXPECT_EQ(appointment[5].payload, bytes({7}));
}

TEST(PhoneRecords, IndexesFollowOnFromTheLastGiven) {
  // '@' may come after the items, and a record without one takes the previous index plus one, so
  // 11 follows 10 and 4 follows 3.
  auto records = parsed("text=a\n@10 | text=b\ntext=c\ntext=d | @3\ntext=e\n");
  std::vector<int> indexes;
  for (const auto& r : records) indexes.push_back(r.index);
  EXPECT_EQ(indexes, (std::vector<int>{0, 10, 11, 3, 4}));
}

TEST(PhoneRecords, ErrorsNameTheLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  std::string full;
  // These 1024 records use every index 0-1023. In the case below, the record-count error is
  // reported rather than the duplicate @1023.
  for (int i = 0; i < 1024; ++i) full += "text=x\n";
  const Case cases[] = {
      {"text=a\nnick=b\n", "line 2: unknown field \"nick\""},
      {"mobile=12a4\n", "line 1: bad digit 'a' in number"},
      {"mobile=12+4\n", "line 1: bad digit '+' in number"},
      {"mobile=+\n", "line 1: a number needs digits"},
      {"@1023 | text=a\ntext=b\n", "line 2: index 1024 over 1023"},
      {"@5 | text=a\n\n@5 | text=b\n", "line 3: index 5 already taken by line 1"},
      {full + "@1023 | text=y\n", "line 1025: more than 1024 records"},
      {"start=1791-12-31 23:59\n", "line 1: year 1791 outside 1792-2047"},
      {"end=2048-01-01 00:00\n", "line 1: year 2048 outside 1792-2047"},
      {"start=2009-02-29 10:00\n", "line 1: no such date or time \"2009-02-29 10:00\""},
      {"start=2009-06-15 24:00\n", "line 1: no such date or time \"2009-06-15 24:00\""},
      {"start=2009-06-15\n", "line 1: date \"2009-06-15\" is not YYYY-MM-DD HH:MM"},
      {"class=party\n", "line 1: bad byte list \"party\""},
      {"tag16=300\n", "line 1: bad byte list \"300\""},
      {"text\n", "line 1: field text needs a value"},
      {"text=a | | text=b\n", "line 1: empty item"},
      {"text=\xC3\n", "line 1: text is not UTF-8 (or holds characters beyond 16 bits)"},
      {"@1 | @2 | text=a\n", "line 1: two indexes"},
      {"tag256=1\n", "line 1: unknown field \"tag256\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(phonerecords::parse(c.text, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
  // The year range's edges are accepted; a full store is too.
  std::string error;
  EXPECT_TRUE(phonerecords::parse("start=1792-01-01 00:00 | end=2047-12-31 23:59\n", error)) << error;
  EXPECT_TRUE(phonerecords::parse(full, error)) << error;
}

TEST(PhoneRecords, WritesTheIndexAndOneFilePerRecord) {
  // The process id keeps test runs on the same machine from sharing a folder.
  fs::path folder = fs::temp_directory_path() / ("phonerecords-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "1f");
  // A stale record file that writing must remove, and a foreign file it must leave alone.
  std::ofstream(folder / "1f" / "00") << "stale";
  std::ofstream(folder / "keep.txt") << "not ours";
  std::string error;
  // `@0` alone makes a record with no items.
  auto records = parsed("@37 | text=x\n@1023 | mobile=1\n@0\n");
  ASSERT_TRUE(phonerecords::write_store(records, folder.string(), error)) << error;

  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string index = read(folder / "main");
  // 4 leading bytes, then one presence bit per index: 1024 / 8 = 128.
  ASSERT_EQ(index.size(), 132u);
  auto present = rec::read_index(index);
  ASSERT_TRUE(present);
  for (int i = 0; i < 1024; ++i) EXPECT_EQ((*present)[size_t(i)], i == 0 || i == 37 || i == 1023) << i;
  // Index 37 is bit 5 of byte 4 + 4, so that byte is 32.
  EXPECT_EQ(uint8_t(index[4 + 37 / 8]), 1 << (37 % 8));
  // Records go in folder index / 32 and file index % 32, each as two lowercase hex digits: 37 is
  // 01/05, 1023 is 1f/1f and 0 is 00/00.
  std::string record = read(folder / "01" / "05");
  ASSERT_GE(record.size(), 4u);
  auto items = rec::unpack(std::string_view(record).substr(4));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ((*items)[0].payload, rec::text_payload(u"x"));
  EXPECT_TRUE(fs::exists(folder / "1f" / "1f"));
  EXPECT_EQ(read(folder / "00" / "00"), std::string("REC1\0\0", 6));  // a record without items
  EXPECT_FALSE(fs::exists(folder / "1f" / "00"));
  EXPECT_TRUE(fs::exists(folder / "keep.txt"));
  fs::remove_all(folder);
}

}  // namespace
