/*
 * Reads, writes and makes the firmware's wide strings: unit 0 of the body holds the length and the
 * units after it the characters. Reads clamp that length to the header's maxlen and writes cut at
 * it. A local string uses the caller's body; a heap string puts its body right after the header in
 * one block.
 */
#include "wide.h"

#include "codepage.h"
#include "heap/heap.h"
#include "svc.h"

namespace sim {

int ws_length(const WSHDR* ws) {
  if (!ws || !ws->wsbody) return 0;
  int len = ws->wsbody[0];
  // A length unit of 300 with a maxlen of 100 reads as 100.
  return len < ws->maxlen ? len : ws->maxlen;
}

std::u16string ws_text(const WSHDR* ws) {
  int len = ws_length(ws);
  if (!len) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(ws->wsbody + 1), size_t(len));
}

std::string utf8_of(const WSHDR* ws) { return utf8_from_utf16(ws_text(ws)); }

int ws_assign(WSHDR* ws, std::u16string_view text) {
  size_t len = text.size();
  // ws must not be null here, as ws_length allows.
  if (len > ws->maxlen) len = ws->maxlen;
  for (size_t i = 0; i < len; ++i) ws->wsbody[i + 1] = text[i];
  ws->wsbody[0] = uint16_t(len);
  return int(len);
}

void ws_init_local(WSHDR* ws, uint16_t* body, uint16_t capacity) {
  *ws = WSHDR{body, WSHDR_MARK1, WSHDR_MARK2, 0, capacity, 0};
  body[0] = 0;
}

WSHDR* ws_alloc(Heap& heap, int capacity, int owner) {
  if (capacity < 0 || capacity > 0xFFFF) return nullptr;
  // One unit for the length plus one per character: capacity 10 takes sizeof(WSHDR) + 22 bytes.
  size_t size = sizeof(WSHDR) + (size_t(capacity) + 1) * sizeof(uint16_t);
  auto* ws = static_cast<WSHDR*>(heap.alloc(size, owner, BlockKind::WideString));
  if (!ws) return nullptr;
  auto* body = reinterpret_cast<uint16_t*>(ws + 1);
  // As the firmware's: the allocator pair that made the string, body allocated.
  *ws = WSHDR{body, uint32_t(reinterpret_cast<uintptr_t>(&svc_malloc)),
              uint32_t(reinterpret_cast<uintptr_t>(&svc_mfree)), 1, uint16_t(capacity), 0};
  body[0] = 0;
  return ws;
}

}  // namespace sim
