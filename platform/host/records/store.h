// The phone's record stores: the address book ("0:\System\apo\addr") and the organizer
// ("0:\System\apo\app"). This core knows the files and the packed format; it does not know
// `Phone` (record_services.cpp gives the services, tools/phonerecords writes stores with it).
//
// Files of a store folder:
// - "main": 132 bytes. Bytes 0-3 are not interpreted (ours hold kIndexMagic); bytes 4-131 are a
//   presence bitmap of 1024 records: record i exists when bit i % 8 of byte 4 + i / 8 is set.
// - record i: "%02x\%02x" of i / 32 and i % 32 (lower-case hexadecimal), a 4-byte header that
//   programs do not interpret (ours: kRecordMagic), then the packed entry.
//
// The packed entry (a format of our own, little-endian): a 16-bit item count, then each item as
// its tag (8 bits), flags (8 bits; bit 0: the item is to be ignored), the payload's length (16
// bits) and the payload. The payload by the tag's kind (item_tags.def):
// - AB_KIND_TEXT: UTF-16LE characters (an even length);
// - AB_KIND_NUMBER: the PKT_NUM record itself, 5 bytes and its digit bytes;
// - AB_KIND_DATETIME: 6 bytes: year (16 bits), month, day, hour, minute;
// - any other kind: bytes, handed over as they are.
// An entry whose bytes do not follow this (lengths past the end, bytes left over, a payload its
// kind cannot have) is damaged: it unpacks to no items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::records {

inline constexpr int kMaxRecords = 1024;
inline constexpr int kIndexSize = 132;
inline constexpr int kRecordHeaderSize = 4;
inline constexpr char kIndexMagic[4] = {'I', 'D', 'X', '1'};
inline constexpr char kRecordMagic[4] = {'R', 'E', 'C', '1'};
inline constexpr int kDateTimePayload = 6;

struct Item {
  uint8_t tag = 0;
  bool ignored = false;
  std::string payload;  // as stored
};

// AB_KIND_* of a tag, 0 when the tag has none.
int kind_of(int tag);
// The tag of a field name of item_tags.def, or nothing.
std::optional<int> tag_of_alias(std::string_view alias);

// The packed entry of the items; nothing when an item's payload is longer than 65535 bytes or
// there are more than 32767 items.
std::optional<std::string> pack(const std::vector<Item>& items);
// The items of a packed entry; nothing when it is damaged.
std::optional<std::vector<Item>> unpack(std::string_view packed);

std::string text_payload(std::u16string_view text);
std::string datetime_payload(int year, int month, int day, int hour, int minute);
// A number of digits, '*', '#' and '?' with an optional leading '+' (international); nothing
// with the reason when another character is met or there is no digit at all.
std::optional<std::string> number_payload(std::string_view number, std::string& error);

// Which records a store holds.
using Presence = std::array<bool, kMaxRecords>;
std::string index_file(const Presence& present);
// The presence bitmap of an index file's bytes; nothing when it is shorter than kIndexSize.
std::optional<Presence> read_index(std::string_view bytes);
// "05/1f": the record's file below the store folder, '/'-separated.
std::string record_name(int index);
// Header and packed entry.
std::optional<std::string> record_file(const std::vector<Item>& items);

}  // namespace sim::records
