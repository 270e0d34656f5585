// Calls, SMS and USSD: what the programs ask of the network and what the network answers.
//
// Conventions (the firmware's, as the programs rely on them):
// - MakeVoiceCall(number, ...) dials an 8-bit number, logged "CALL number"; IsCalling reads 1
//   from then until the call ends (`hangup`; `set call on|off` sets it too). A number of the
//   form "*...#" or "#...#" is a USSD request instead, logged "USSD code"; SetUSSD asks the same.
// - SendSMS(text, number, ...) sends a wide text, logged `SMS number "text"`; the firmware
//   takes the text over and frees it (it must be an AllocWS string).
// - The network's side (Controls): `connect` posts MSG_CALL_CONNECTED (parameter 1, first data
//   word 0) and the call is in progress; `hangup` posts MSG_CALL_ENDED; `ussd` posts
//   MSG_USSD_ANSWER and `ussd-notify` MSG_USSD_NOTICE, whose parameter points at a USSD_TEXT the
//   phone keeps until eight later texts have come.
// - Without registration (network.h) the requests are still logged, with " (no network)", no
//   call starts, and the network's side is refused.
#pragma once

#include <firmware/records.h>

#include <cstdint>
#include <deque>
#include <string>

namespace sim {

class Phone;

struct CallRequest {
  uint64_t tick;
  std::string number;  // as dialled, 8-bit
  bool operator==(const CallRequest&) const = default;
};

struct UssdRequest {
  uint64_t tick;
  std::string code;
  bool operator==(const UssdRequest&) const = default;
};

struct SmsSent {
  uint64_t tick;
  std::string number;
  std::string text;  // UTF-8
  bool operator==(const SmsSent&) const = default;
};

// Whether an 8-bit number is a USSD code: "*...#" or "#...#".
bool is_ussd_code(const std::string& number);

class Calls {
 public:
  // MakeVoiceCall and SetUSSD: 1 when the network took the request, 0 without registration.
  int dial(Phone& phone, const std::string& number);
  int ussd_request(Phone& phone, const std::string& code);
  void sms(Phone& phone, const std::string& number, const std::u16string& text);

  // The network's side; empty on success, else why it was refused.
  std::string connect(Phone& phone);
  std::string hangup(Phone& phone);
  // `ussd` / `ussd-notify`: the text packed in GSM 7-bit or UCS-2 (cut to what a USSD_TEXT holds).
  std::string ussd(Phone& phone, const std::u16string& text, bool ucs2, bool notice);

 private:
  std::deque<USSD_TEXT> texts_;  // a deque: the records stay where they are while others come
};

}  // namespace sim
