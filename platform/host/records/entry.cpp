/*
 * Turns a packed entry into heap blocks owned by the calling program: records::unpack checks the
 * bytes, data_block makes each item's data by its tag's kind, and free_entry gives back the array
 * and every block, so a failure part way leaves nothing allocated.
 */
#include "entry.h"

#include <cstring>

#include "heap/heap.h"
#include "records/store.h"
#include "text/wide.h"

namespace sim {

namespace {

void* data_block(Heap& heap, int owner, int kind, const std::string& payload) {
  switch (kind) {
    case AB_KIND_TEXT: {
      // Each pair of bytes forms one little-endian UTF-16 unit; unpack has already refused odd
      // lengths, so no byte is dropped.
      std::u16string text(payload.size() / 2, u'\0');
      for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(uint8_t(payload[2 * i]) | uint8_t(payload[2 * i + 1]) << 8);
      WSHDR* ws = ws_alloc(heap, int(text.size()), owner);
      if (ws) ws_assign(ws, text);
      return ws;
    }
    case AB_KIND_DATETIME: {
      auto* when = static_cast<AB_DATETIME*>(heap.alloc(sizeof(AB_DATETIME), owner));
      if (!when) return nullptr;
      *when = AB_DATETIME{};
      // Six bytes are always present here: unpack accepts only payloads of kDateTimePayload bytes
      // for this kind.
      when->year = uint16_t(uint8_t(payload[0]) | uint8_t(payload[1]) << 8);
      when->month = uint8_t(payload[2]);
      when->day = uint8_t(payload[3]);
      when->hour = uint8_t(payload[4]);
      when->min = uint8_t(payload[5]);
      return when;
    }
    default: {
      // A byte string may be empty; the block still exists so that the item has data.
      void* bytes = heap.alloc(payload.empty() ? 1 : payload.size(), owner);
      if (bytes && !payload.empty()) std::memcpy(bytes, payload.data(), payload.size());
      return bytes;
    }
  }
}

void clear(AB_UNPRES* entry) {
  entry->number_of_records = 0;
  entry->record_list = nullptr;
}

}  // namespace

int unpack_entry(Heap& heap, int owner, AB_UNPRES* entry, std::string_view packed) {
  clear(entry);
  auto items = records::unpack(packed);
  if (!items) return -1;
  // An entry with no items allocates no array and keeps record_list null.
  if (items->empty()) return 0;
  auto* list = static_cast<AB_UNPRES_ITEM*>(heap.alloc(items->size() * sizeof(AB_UNPRES_ITEM), owner));
  if (!list) return -1;
  std::memset(list, 0, items->size() * sizeof(AB_UNPRES_ITEM));
  entry->record_list = list;
  for (size_t i = 0; i < items->size(); ++i) {
    const records::Item& item = (*items)[i];
    list[i].no_data = item.ignored ? 1 : 0;
    list[i].item_type = item.tag;
    list[i].data = data_block(heap, owner, records::kind_of(item.tag), item.payload);
    // The count grows before the check so that on failure free_entry releases items 0 to i; the
    // null data of item i is skipped there.
    entry->number_of_records = int16_t(i + 1);
    if (!list[i].data) {
      free_entry(heap, entry);
      return -1;
    }
  }
  return entry->number_of_records;
}

bool free_entry(Heap& heap, AB_UNPRES* entry) {
  bool sound = true;
  if (AB_UNPRES_ITEM* list = entry->record_list) {
    for (int i = 0; i < entry->number_of_records; ++i)
      if (list[i].data && !heap.release(list[i].data)) sound = false;
    if (!heap.release(list)) sound = false;
  }
  clear(entry);
  return sound;
}

}  // namespace sim
