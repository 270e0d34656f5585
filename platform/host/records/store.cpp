/*
 * Implements the packed-entry format and the store's index and record files as pure byte
 * conversions. pack and unpack mirror each other, and the *_payload helpers build payloads that
 * unpack's payload_fits accepts. index_file, read_index, record_name and record_file name and fill
 * the files of a store folder. Tag kinds come from kTags, a table expanded from item_tags.def.
 */
#include "store.h"

#include <cstdio>

#include <firmware/entries.h>

namespace sim::records {

namespace {

struct TagRow {
  int tag;
  int kind;
  const char* alias;
};

// item_tags.def writes kinds as NUMBER, BYTES, TEXT and DATETIME; these short names map them to
// AB_KIND_* only while the table is expanded and are undefined right after.
#define NUMBER AB_KIND_NUMBER
#define BYTES AB_KIND_BYTES
#define TEXT AB_KIND_TEXT
#define DATETIME AB_KIND_DATETIME
constexpr TagRow kTags[] = {
#define ITEM_TAG(tag, kind, alias) {tag, kind, alias},
#include "item_tags.def"
#undef ITEM_TAG
};
#undef NUMBER
#undef BYTES
#undef TEXT
#undef DATETIME

void put16(std::string& out, unsigned value) {
  out += char(value & 0xFF);
  out += char(value >> 8 & 0xFF);
}

// Callers make sure at + 1 is inside bytes.
unsigned get16(std::string_view bytes, size_t at) {
  return uint8_t(bytes[at]) | unsigned(uint8_t(bytes[at + 1])) << 8;
}

// Whether a payload is one its tag's kind can have.
bool payload_fits(int kind, std::string_view payload) {
  switch (kind) {
    case AB_KIND_TEXT:
      return payload.size() % 2 == 0;
    case AB_KIND_DATETIME:
      return payload.size() == kDateTimePayload;
    case AB_KIND_NUMBER:
      // A number payload is its PKT_NUM header plus exactly as many digit bytes as its data_size
      // field says; the first check keeps the read of that field in bounds.
      return payload.size() >= sizeof(PKT_NUM) &&
             payload.size() == sizeof(PKT_NUM) + uint8_t(payload[offsetof(PKT_NUM, data_size)]);
    default:
      return true;
  }
}

int nibble_of(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case '*':
      return 10;
    case '#':
      return 11;
    case '?':
      return 13;
    default:
      return -1;
  }
}

}  // namespace

int kind_of(int tag) {
  // Linear scan: with duplicate tags the first row wins, and an unknown tag gives 0, which
  // data_block treats as plain bytes.
  for (const TagRow& row : kTags)
    if (row.tag == tag) return row.kind;
  return 0;
}

std::optional<int> tag_of_alias(std::string_view alias) {
  for (const TagRow& row : kTags)
    if (alias == row.alias) return row.tag;
  return std::nullopt;
}

std::optional<std::string> pack(const std::vector<Item>& items) {
  // The 0x7FFF cap matches the limit that unpack enforces on the count.
  if (items.size() > 0x7FFF) return std::nullopt;
  std::string out;
  put16(out, unsigned(items.size()));
  for (const Item& item : items) {
    if (item.payload.size() > 0xFFFF) return std::nullopt;
    out += char(item.tag);
    out += char(item.ignored ? 1 : 0);
    put16(out, unsigned(item.payload.size()));
    out += item.payload;
  }
  return out;
}

std::optional<std::vector<Item>> unpack(std::string_view packed) {
  if (packed.size() < 2) return std::nullopt;
  unsigned count = get16(packed, 0);
  if (count > 0x7FFF) return std::nullopt;
  std::vector<Item> items;
  size_t at = 2;
  for (unsigned i = 0; i < count; ++i) {
    // at never passes packed.size(), so this subtraction cannot wrap.
    if (packed.size() - at < 4) return std::nullopt;
    Item item;
    item.tag = uint8_t(packed[at]);
    uint8_t flags = uint8_t(packed[at + 1]);
    if (flags > 1) return std::nullopt;
    item.ignored = flags == 1;
    size_t length = get16(packed, at + 2);
    at += 4;
    if (packed.size() - at < length) return std::nullopt;
    item.payload = std::string(packed.substr(at, length));
    at += length;
    if (!payload_fits(kind_of(item.tag), item.payload)) return std::nullopt;
    items.push_back(std::move(item));
  }
  if (at != packed.size()) return std::nullopt;
  return items;
}

std::string text_payload(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) put16(out, c);
  return out;
}

std::string datetime_payload(int year, int month, int day, int hour, int minute) {
  std::string out;
  put16(out, unsigned(year));
  out += char(month);
  out += char(day);
  out += char(hour);
  out += char(minute);
  return out;
}

std::optional<std::string> number_payload(std::string_view number, std::string& error) {
  uint8_t format = PKT_NUM_UNKNOWN;
  // A leading '+' only sets the format and is not stored as a digit.
  if (!number.empty() && number[0] == '+') {
    format = PKT_NUM_INTERNATIONAL;
    number.remove_prefix(1);
  }
  if (number.empty()) {
    error = "a number needs digits";
    return std::nullopt;
  }
  if (number.size() > 2 * 255) {
    error = "number longer than 510 digits";
    return std::nullopt;
  }
  // Two digits go in each byte, low nibble first; an odd count leaves 0xF in the last high nibble.
  // For example, "123" gives 0x21 0xF3: 0xF1 becomes 0x21 when '2' fills its high nibble, then '3'
  // starts a new byte 0xF3.
  std::string digits((number.size() + 1) / 2, '\xFF');
  for (size_t i = 0; i < number.size(); ++i) {
    int n = nibble_of(number[i]);
    if (n < 0) {
      error = std::string("bad digit '") + number[i] + "' in number";
      return std::nullopt;
    }
    uint8_t& byte = reinterpret_cast<uint8_t&>(digits[i / 2]);
    byte = i % 2 ? uint8_t((byte & 0x0F) | n << 4) : uint8_t(0xF0 | n);
  }
  std::string out(sizeof(PKT_NUM), '\0');
  out[offsetof(PKT_NUM, format)] = char(format);
  out[offsetof(PKT_NUM, data_size)] = char(digits.size());
  return out + digits;
}

std::string index_file(const Presence& present) {
  // The magic fills bytes 0-3 and the rest up to kIndexSize is zeroed before presence bits are
  // set; for example, record 10 sets bit 2 of byte 5.
  std::string out(kIndexMagic, sizeof kIndexMagic);
  out.resize(kIndexSize, '\0');
  for (int i = 0; i < kMaxRecords; ++i)
    if (present[size_t(i)]) out[size_t(4 + i / 8)] = char(uint8_t(out[size_t(4 + i / 8)]) | 1 << (i % 8));
  return out;
}

std::optional<Presence> read_index(std::string_view bytes) {
  if (bytes.size() < size_t(kIndexSize)) return std::nullopt;
  Presence present{};
  // Bytes 0-3 are not checked, so any header is accepted.
  for (int i = 0; i < kMaxRecords; ++i) present[size_t(i)] = uint8_t(bytes[size_t(4 + i / 8)]) >> (i % 8) & 1;
  return present;
}

std::string record_name(int index) {
  char name[8];
  // Eight bytes hold the five characters and the terminator; for example, index 63 gives "01/1f".
  std::snprintf(name, sizeof name, "%02x/%02x", unsigned(index / 32) & 0xFF, unsigned(index % 32));
  return name;
}

std::optional<std::string> record_file(const std::vector<Item>& items) {
  auto packed = pack(items);
  if (!packed) return std::nullopt;
  // Fails only when pack does.
  return std::string(kRecordMagic, sizeof kRecordMagic) + *packed;
}

}  // namespace sim::records
