// UnpackUSSDText: a USSD text in its data coding into a wide string (conventions in gsm.h).
#include <string_view>

#include "phone.h"
#include "svc.h"
#include "text/gsm.h"
#include "text/wide.h"

using sim::Phone;

extern "C" {

// The text is cut at the string's capacity; returns its length. The allocation functions are
// not needed: the string is the caller's.
int svc_UnpackUSSDText(WSHDR* ws, const void* packed, int len, int dcs, void*, void*) {
  Phone& phone = Phone::current();
  if (!ws) phone.fault("UnpackUSSDText without a wide string");
  if (len < 0 || (len > 0 && !packed)) phone.fault("UnpackUSSDText without its bytes");
  std::string_view bytes(static_cast<const char*>(packed), size_t(len));
  return sim::ws_assign(ws, sim::gsm::decode_ussd(uint8_t(dcs), bytes));
}

}  // extern "C"
