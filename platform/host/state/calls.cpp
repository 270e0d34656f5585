/*
 * Handles the requests programs make of the network (calls, USSD codes, SMS) and the network's
 * answers (connect, hangup, USSD texts). Every request is logged as an effect whether or not the
 * phone is registered. Registration decides the return value, whether a call starts, and whether
 * the network's side is refused. USSD answers are kept in texts_ so the pointer posted to the MMI
 * task stays usable.
 */
#include "state/calls.h"

#include <firmware/constants.h>

#include <cstring>

#include "phone.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"
#include "text/codepage.h"
#include "text/gsm.h"

namespace sim {

namespace {

constexpr size_t kKeptTexts = 8;
const char* const kNoNetwork = " (no network)";

bool registered(Phone& phone) { return phone.state().network.registered; }

}  // namespace

bool is_ussd_code(const std::string& number) {
  // "#" alone is too short to be a code, while "##" and "*100#" are codes.
  return number.size() >= 2 && (number.front() == '*' || number.front() == '#') && number.back() == '#';
}

int Calls::dial(Phone& phone, const std::string& number) {
  // Codes are sent on before the registration check, so "*100#" is logged as USSD and not as CALL.
  if (is_ussd_code(number)) return ussd_request(phone, number);
  bool up = registered(phone);
  phone.effects().record(CallRequest{phone.timers().now(), number},
                         "CALL " + utf8_from_cp1251(number) + (up ? "" : kNoNetwork));
  // IsCalling turns on only when the network took the call.
  if (up) phone.state().modes.calling = true;
  return up;
}

int Calls::ussd_request(Phone& phone, const std::string& code) {
  bool up = registered(phone);
  phone.effects().record(UssdRequest{phone.timers().now(), code},
                         "USSD " + utf8_from_cp1251(code) + (up ? "" : kNoNetwork));
  return up;
}

void Calls::sms(Phone& phone, const std::string& number, const std::u16string& text) {
  std::string utf8 = utf8_from_utf16(text);
  // An SMS is always logged. Registration only adds the " (no network)" suffix, and nothing is
  // returned.
  phone.effects().record(SmsSent{phone.timers().now(), number, utf8}, "SMS " + utf8_from_cp1251(number) + " \"" +
                                                                          utf8 + "\"" +
                                                                          (registered(phone) ? "" : kNoNetwork));
}

std::string Calls::connect(Phone& phone) {
  if (!registered(phone)) return "no network: nothing connects";
  phone.state().modes.calling = true;
  phone.tasks().post(MMI_CEPID, MSG_CALL_CONNECTED, 1, nullptr, nullptr);
  return {};
}

// Hangup works even without registration, and it always clears IsCalling and posts the end.
std::string Calls::hangup(Phone& phone) {
  phone.state().modes.calling = false;
  phone.tasks().post(MMI_CEPID, MSG_CALL_ENDED, 0, nullptr, nullptr);
  return {};
}

std::string Calls::ussd(Phone& phone, const std::u16string& text, bool ucs2, bool notice) {
  if (!registered(phone)) return "no network: no USSD text comes";
  std::string bytes = gsm::encode_ussd(text, ucs2);
  USSD_TEXT record{};
  record.dcs = ucs2 ? gsm::kDcsUcs2 : gsm::kDcsGsm7;
  // Encoded text longer than the record's data is cut off, and length never exceeds sizeof data.
  record.length = uint8_t(std::min(bytes.size(), sizeof record.data));
  std::memcpy(record.data, bytes.data(), record.length);
  texts_.push_back(record);
  // Only the eight latest records are kept. push_back on a deque leaves the other records in
  // place, so earlier posted pointers stay valid until their record is popped.
  if (texts_.size() > kKeptTexts) texts_.pop_front();
  phone.tasks().post(MMI_CEPID, notice ? MSG_USSD_NOTICE : MSG_USSD_ANSWER,
                     int32_t(reinterpret_cast<uintptr_t>(&texts_.back())), nullptr, nullptr);
  return {};
}

}  // namespace sim
