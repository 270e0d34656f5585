// The services of calls, SMS, USSD requests and the SIM; conventions in calls.h and network.h.
#include <string>

#include "phone.h"
#include "state/phone_state.h"
#include "svc.h"
#include "text/wide.h"

using sim::Phone;

namespace {

std::string number_text(Phone& phone, const char* number, const char* service) {
  if (!number) phone.fault(std::string(service) + " without a number");
  return number;
}

}  // namespace

extern "C" {

// The flags and the procedure word (0x10, 0x2FFF from the suite) change nothing here.
int svc_MakeVoiceCall(const char* number, int, int) {
  Phone& phone = Phone::current();
  return phone.state().calls.dial(phone, number_text(phone, number, "MakeVoiceCall"));
}

int svc_SetUSSD(const char* code) {
  Phone& phone = Phone::current();
  return phone.state().calls.ussd_request(phone, number_text(phone, code, "SetUSSD"));
}

// The firmware takes the text over: it is freed here, after it was read.
int svc_SendSMS(WSHDR* text, const char* number, int, int, int) {
  Phone& phone = Phone::current();
  std::string to = number_text(phone, number, "SendSMS");
  const sim::HeapBlock* block = phone.heap().find(text);
  if (!block || block->kind != sim::BlockKind::WideString) phone.fault("SendSMS of a text not made by AllocWS");
  std::u16string body = sim::ws_text(text);
  phone.heap().release(text);
  phone.state().calls.sms(phone, to, body);
  return 1;
}

unsigned char* svc_RAM_IMSI(void) { return Phone::current().state().network.imsi.data(); }

}  // extern "C"
