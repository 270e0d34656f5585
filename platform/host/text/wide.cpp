#include "wide.h"

#include "codepage.h"

namespace sim {

std::u16string ws_text(const WSHDR* ws) {
  if (!ws || !ws->wsbody) return {};
  const uint16_t* body = ws->wsbody;
  size_t len = body[0];
  if (ws->maxlen && len > ws->maxlen) len = ws->maxlen;
  return std::u16string(reinterpret_cast<const char16_t*>(body + 1), len);
}

std::string utf8_of(const WSHDR* ws) { return utf8_from_utf16(ws_text(ws)); }

int ws_assign(WSHDR* ws, std::u16string_view text) {
  size_t len = text.size();
  if (len > ws->maxlen) len = ws->maxlen;
  for (size_t i = 0; i < len; ++i) ws->wsbody[i + 1] = text[i];
  ws->wsbody[0] = uint16_t(len);
  return int(len);
}

}  // namespace sim
