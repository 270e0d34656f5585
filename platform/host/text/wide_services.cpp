// Wide-string services. Positions are 1-based, as the characters' places in the body (unit 0
// holds the length). Every write is cut at the string's capacity.
#include <cstring>

#include "phone.h"
#include "svc.h"
#include "text/codepage.h"
#include "text/format.h"
#include "text/wide.h"
#include "variadic_services.h"

using sim::Phone;

namespace {

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

std::u16string prefix(std::u16string text, int n) {
  text.resize(size_t(clamp(n, 0, int(text.size()))));
  return text;
}

}  // namespace

// Returns the length of the formatted string (after the cut).
int svc_wsprintf_args(WSHDR* ws, const char* fmt, sim::ArgSource& rest) {
  return sim::ws_assign(ws, sim::format_text(fmt, rest));
}

extern "C" {

WSHDR* svc_AllocWS(int len) {
  Phone& phone = Phone::current();
  return sim::ws_alloc(phone.heap(), len, phone.caller());
}

void svc_FreeWS(WSHDR* ws) {
  Phone& phone = Phone::current();
  const sim::HeapBlock* block = phone.heap().find(ws);
  if (!block || block->kind != sim::BlockKind::WideString) phone.fault("FreeWS of a wide string not made by AllocWS");
  phone.heap().release(ws);
}

// The body must hold len + 1 units.
WSHDR* svc_CreateLocalWS(WSHDR* ws, unsigned short* body, int len) {
  sim::ws_init_local(ws, body, uint16_t(clamp(len, 0, 0xFFFF)));
  return ws;
}

int svc_wsprintf(WSHDR* ws, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  sim::VaArgs rest(args);
  va_end(args);
  return svc_wsprintf_args(ws, fmt, rest);
}

// Reads at most maxlen bytes of str, up to its end.
void svc_str_2ws(WSHDR* ws, const char* str, unsigned int maxlen) {
  sim::ws_assign(ws, sim::utf16_from_cp1251(std::string_view(str, strnlen(str, maxlen))));
}

// Writes at most maxlen characters and then a NUL: str must hold maxlen + 1 bytes. Characters
// without a place in code page 1251 become '?'. Returns the characters written.
int svc_ws_2str(const WSHDR* ws, char* str, unsigned int maxlen) {
  std::string text = sim::cp1251_from_utf16(sim::ws_text(ws));
  if (text.size() > maxlen) text.resize(maxlen);
  std::memcpy(str, text.c_str(), text.size() + 1);
  return int(text.size());
}

// Reads at most maxlen bytes of utf8, up to its end; returns the wide string's length.
int svc_utf8_2ws(WSHDR* ws, const char* utf8, unsigned int maxlen) {
  return sim::ws_assign(ws, sim::utf16_from_utf8(std::string_view(utf8, strnlen(utf8, maxlen))));
}

// maxlen is the size of utf8, NUL included; a character that does not fit whole is left out.
// The bytes written (NUL excluded) go to *result_len, when given, and are returned.
int svc_ws_2utf8(const WSHDR* ws, char* utf8, int* result_len, int maxlen) {
  int len = 0;
  if (maxlen > 0) {
    std::string text = sim::utf8_from_utf16(sim::ws_text(ws));
    size_t cut = text.size() < size_t(maxlen - 1) ? text.size() : size_t(maxlen - 1);
    while (cut > 0 && cut < text.size() && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
    std::memcpy(utf8, text.data(), cut);
    utf8[cut] = '\0';
    len = int(cut);
  }
  if (result_len) *result_len = len;
  return len;
}

void svc_wstrcpy(WSHDR* dst, const WSHDR* src) { sim::ws_assign(dst, sim::ws_text(src)); }
void svc_wstrcopy(WSHDR* dst, const WSHDR* src) { svc_wstrcpy(dst, src); }
void svc_wstrncpy(WSHDR* dst, const WSHDR* src, int n) { sim::ws_assign(dst, prefix(sim::ws_text(src), n)); }
void svc_wstrcat(WSHDR* dst, const WSHDR* src) { sim::ws_assign(dst, sim::ws_text(dst) + sim::ws_text(src)); }
void svc_wstrncat(WSHDR* dst, const WSHDR* src, int n) {
  sim::ws_assign(dst, sim::ws_text(dst) + prefix(sim::ws_text(src), n));
}

int svc_wstrlen(const WSHDR* ws) { return sim::ws_length(ws); }

// Returns the new length, or -1 when the string is full.
int svc_wsAppendChar(WSHDR* ws, int wchar) {
  return svc_wsInsertChar(ws, wchar, sim::ws_length(ws) + 1);
}

// The character comes to stand at pos (taken into 1 .. length + 1); returns the new length, or
// -1 when the string is full.
int svc_wsInsertChar(WSHDR* ws, int wchar, int pos) {
  std::u16string text = sim::ws_text(ws);
  if (text.size() >= ws->maxlen) return -1;
  text.insert(size_t(clamp(pos, 1, int(text.size()) + 1) - 1), 1, char16_t(wchar));
  return sim::ws_assign(ws, text);
}

// Only shortens: a longer len leaves the string as it is.
void svc_CutWSTR(WSHDR* ws, int len) { sim::ws_assign(ws, prefix(sim::ws_text(ws), len)); }

// Position of the first wchar at or after start, or -1.
int svc_wstrchr(const WSHDR* ws, unsigned int start, unsigned int wchar) {
  std::u16string text = sim::ws_text(ws);
  size_t from = start > 1 ? start - 1 : 0;
  size_t at = from < text.size() ? text.find(char16_t(wchar), from) : std::u16string::npos;
  return at == std::u16string::npos ? -1 : int(at) + 1;
}

// Position of the last wchar at or before start, or -1.
int svc_wstrrchr(const WSHDR* ws, unsigned int start, unsigned int wchar) {
  std::u16string text = sim::ws_text(ws);
  if (start < 1 || text.empty()) return -1;
  size_t at = text.rfind(char16_t(wchar), start - 1);
  return at == std::u16string::npos ? -1 : int(at) + 1;
}

}  // extern "C"
