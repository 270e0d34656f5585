// The record store's services: unpacking into blocks of the caller's heap, the tag->kind table,
// damaged entries, and the release.
#include <firmware/entries.h>

#include <string>
#include <vector>

#include "phone_fixture.h"
#include "records/entry.h"
#include "records/store.h"
#include "svc.h"
#include "text/wide.h"

namespace {

namespace rec = sim::records;
using phonetest::PhoneTest;

class RecordServices : public PhoneTest {
 protected:
  // Boots in the constructor, so the phone and its heap exist before any test body runs.
  RecordServices() { boot(); }
  sim::Heap& heap() { return phone().heap(); }
  static std::string packed(const std::vector<rec::Item>& items) { return *rec::pack(items); }
  static std::string number(const char* digits) {
    std::string error;
    return *rec::number_payload(digits, error);
  }
  // Resets the entry first, so fields left from an earlier call cannot satisfy the checks. Returns
  // the service's result: the item count, or -1.
  int unpack(AB_UNPRES& entry, std::string bytes) {
    entry = AB_UNPRES{};
    return svc_UnpackABentry(&entry, bytes.data(), int(bytes.size()), 40);
  }
};

// Tags outside the table (0, 46, 255) give kind 0.
TEST_F(RecordServices, KindsOfTheTags) {
  const std::pair<int, int> kinds[] = {
      {35, AB_KIND_TEXT},   {36, AB_KIND_TEXT},   {41, AB_KIND_TEXT},   {17, AB_KIND_TEXT},
      {25, AB_KIND_TEXT},   {42, AB_KIND_NUMBER}, {43, AB_KIND_NUMBER}, {44, AB_KIND_NUMBER},
      {45, AB_KIND_NUMBER}, {94, AB_KIND_NUMBER}, {22, AB_KIND_DATETIME}, {26, AB_KIND_DATETIME},
      {16, AB_KIND_BYTES},  {0, 0},             {46, 0},              {255, 0},
  };
  for (auto [tag, kind] : kinds) EXPECT_EQ(svc_GetTypeOfAB_UNPRES_ITEM(tag), kind) << tag;
}

// Items come back in packing order. Even tag 200 with an empty payload gets its own data block.
TEST_F(RecordServices, UnpacksEveryKindInOrderAndReleasesIt) {
  size_t used = heap().used();
  AB_UNPRES entry;
  std::string bytes = packed({
      {35, false, rec::text_payload(u"Žofie")},
      {44, true, number("+420601")},
      {22, false, rec::datetime_payload(2009, 6, 15, 9, 30)},
      {16, false, "\x10"},
      {200, false, ""},
  });
  // On success the return value equals number_of_records.
  ASSERT_EQ(unpack(entry, bytes), 5);
  ASSERT_EQ(entry.number_of_records, 5);
  const AB_UNPRES_ITEM* items = entry.record_list;
  EXPECT_EQ(items[0].item_type, 35);
  EXPECT_EQ(items[0].no_data, 0);
  EXPECT_EQ(sim::ws_text(static_cast<WSHDR*>(items[0].data)), u"Žofie");
  EXPECT_EQ(heap().find(items[0].data)->kind, sim::BlockKind::WideString);

  // no_data carries the flag packed with the item: true for the number, false for the text.
  EXPECT_EQ(items[1].no_data, 1);
  auto* num = static_cast<const PKT_NUM*>(items[1].data);
  EXPECT_EQ(num->format, PKT_NUM_INTERNATIONAL);
  ASSERT_EQ(num->data_size, 3);
  EXPECT_EQ(num->data[0], 0x24);
  EXPECT_EQ(num->data[2], 0x10);

  auto* when = static_cast<const AB_DATETIME*>(items[2].data);
  EXPECT_EQ(when->year, 2009);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(when)[0] + AB_YEAR_BASE, 2009);  // how programs read it
  EXPECT_EQ(when->month, 6);
  EXPECT_EQ(when->day, 15);
  EXPECT_EQ(when->hour, 9);
  EXPECT_EQ(when->min, 30);

  EXPECT_EQ(*static_cast<const uint8_t*>(items[3].data), 0x10);
  EXPECT_NE(items[4].data, nullptr);
  // Every item block is a heap block owned by 0, the owner used when the call comes through the
  // service.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(heap().find(items[i].data)->owner, 0);

  svc_FreeUnpackABentry(&entry, svc_mfree_adr());
  EXPECT_EQ(entry.number_of_records, 0);
  EXPECT_EQ(entry.record_list, nullptr);
  // Releasing resets the entry and returns the heap to its earlier size, so the list and all five
  // item blocks were freed.
  EXPECT_EQ(heap().used(), used);
}

TEST_F(RecordServices, DamagedEntriesGiveNoItemsAndHoldNothing) {
  std::string good = packed({{17, false, rec::text_payload(u"ab")}});
  std::string three_byte_text = packed({{17, false, "abc"}});
  std::string short_date = packed({{22, false, "12345"}});
  std::string number_overrun = packed({{44, false, number("12345")}});
  // Offsets 2 + 4 + 2 count into the packed bytes of the single number item.
  number_overrun[2 + 4 + 2] = 9;  // more digit bytes than follow
  std::string bad_flags = good;
  // Writes 2 into byte 3 of the one-item entry, a flags value the store does not accept.
  bad_flags[3] = 2;
  // "count beyond the items" replaces the first byte with 2 while only one item follows.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"one byte", "\x01"},
      {"cut inside an item", good.substr(0, good.size() - 1)},
      {"bytes left over", good + "x"},
      {"count beyond the items", "\x02" + good.substr(1)},
      {"odd text", three_byte_text},
      {"short date", short_date},
      {"number overruns", number_overrun},
      {"unknown flags", bad_flags},
  };
  size_t used = heap().used();
  // Each kind of damage must give -1, an empty entry and an unchanged heap, so no partial unpack
  // stays allocated.
  for (const auto& [what, bytes] : cases) {
    AB_UNPRES entry;
    EXPECT_EQ(unpack(entry, bytes), -1) << what;
    EXPECT_EQ(entry.number_of_records, 0) << what;
    EXPECT_EQ(entry.record_list, nullptr) << what;
    EXPECT_EQ(heap().used(), used) << what;
  }
  AB_UNPRES entry;
  // An empty list is a success with 0 items and no list block, unlike the -1 above.
  EXPECT_EQ(unpack(entry, packed({})), 0);
  EXPECT_EQ(entry.record_list, nullptr);
}

TEST_F(RecordServices, NoMemoryPartWayLeavesNothingAllocated) {
  std::string bytes = packed({{35, false, rec::text_payload(u"a")},
                              {36, false, rec::text_payload(u"b")},
                              {44, false, number("1")}});
  size_t used = heap().used();
  // Three items need four blocks, the list plus one per item (see
  // UnpackedBlocksBelongToTheCaller). Allowing 0 to 3 successes puts the failure at each of them
  // in turn, and each must free what was already taken.
  for (int ok = 0; ok < 4; ++ok) {
    heap().fail_after(ok);
    AB_UNPRES entry;
    EXPECT_EQ(unpack(entry, bytes), -1) << ok;
    EXPECT_EQ(heap().used(), used) << ok;
    // Removes the limit so the next round, and the fixture's end of test, allocate normally.
    heap().clear_failures();
  }
}

TEST_F(RecordServices, UnpackedBlocksBelongToTheCaller) {
  // Owned by the image that asked: one that unloads without FreeUnpackABentry leaks them.
  AB_UNPRES entry{};
  std::string bytes = packed({{17, false, rec::text_payload(u"x")}, {22, false, rec::datetime_payload(2000, 1, 1, 0, 0)}});
  ASSERT_EQ(sim::unpack_entry(heap(), 7, &entry, bytes), 2);
  // Two items plus the list: three blocks, all owned by 7.
  EXPECT_EQ(heap().owned_by(7).size(), 3u);
  EXPECT_TRUE(sim::free_entry(heap(), &entry));
  EXPECT_TRUE(heap().owned_by(7).empty());
}

TEST_F(RecordServices, ReleasingAnEntryOfForeignPointersFaults) {
  expect_clean_ = false;
  int not_a_block = 0;
  AB_UNPRES_ITEM item{};
  // Points at a stack int rather than a heap block, so the release must fault instead of freeing
  // it.
  item.data = &not_a_block;
  AB_UNPRES entry{};
  entry.number_of_records = 1;
  entry.record_list = &item;
  EXPECT_FALSE(phone().guarded([&] { svc_FreeUnpackABentry(&entry, svc_mfree_adr()); }));
  // The fault message names the service in which it happened.
  EXPECT_NE(phone().faults().back().find("FreeUnpackABentry"), std::string::npos);
}

}  // namespace
