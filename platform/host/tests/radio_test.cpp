// The radio: the SIM's IMSI record, calls, SMS and USSD requests, and the network's answers as
// messages to every CSM; without registration nothing answers.
#include <firmware/constants.h>

#include <cstring>

#include "phone_fixture.h"
#include "state/calls.h"
#include "state/network.h"
#include "state/phone_state.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "text/gsm.h"
#include "text/wide.h"

namespace {

using sim::CallRequest;
using sim::SmsSent;
using sim::UssdRequest;

// One message as the listener received it: the three GBS_MSG fields it copies out, and for USSD
// messages the text that submess points to.
struct Heard {
  int msg;
  int submess;
  void* data0;
  USSD_TEXT text;  // a copy, for the USSD messages
};
// A global because the CSM descriptor holds a plain function pointer, so listen cannot reach the
// fixture. SetUp clears it, so each test (and each SetUp call inside a looping test) starts with
// nothing heard.
std::vector<Heard> heard;

// Records every message it is given and returns 1. For the two USSD messages it also copies the
// USSD_TEXT at once, so later checks read the test's own copy rather than following the address
// after the handler has returned.
int listen(CSM_RAM*, GBS_MSG* msg) {
  Heard h{msg->msg, msg->submess, msg->data0, {}};
  if (msg->msg == MSG_USSD_ANSWER || msg->msg == MSG_USSD_NOTICE)
    std::memcpy(&h.text, reinterpret_cast<const void*>(uintptr_t(msg->submess)), sizeof h.text);
  heard.push_back(h);
  return 1;
}
// Fills the descriptor's two other callback slots, which need no behaviour here.
void nothing(CSM_RAM*) {}
const int kStates[1] = {0};
// A listener with a single state (kStates holds only 0) and RAM the size of a plain CSM_RAM;
// listen handles every message.
const CSM_DESC kListener = {listen, nothing, nothing, sizeof(CSM_RAM), 1, kStates, {}};

class Radio : public phonetest::PhoneTest {
 protected:
  // Boots first and creates the listener afterwards, so it hears only what the test itself causes,
  // not the boot.
  void SetUp() override {
    heard.clear();
    boot();
    phone().tasks().create_csm(&kListener);
  }
  // The messages heard with code `msg`, in the order they arrived.
  std::vector<Heard> of(int msg) {
    std::vector<Heard> out;
    for (const Heard& h : heard)
      if (h.msg == msg) out.push_back(h);
    return out;
  }
};

// Valid strings of 15, 14 and 6 digits each give a nine-byte record. The rejected cases show the
// bounds: 5 digits is too short, 16 too long, and a non-digit or an empty string fails.
TEST(ImsiRecord, IsTheSimFileOfTheDigits) {
  struct Case {
    const char* digits;
    sim::ImsiRecord record;
  } cases[] = {
      {"001010123456789", {0x08, 0x09, 0x10, 0x10, 0x10, 0x32, 0x54, 0x76, 0x98}},
      {"23002123456789", {0x08, 0x21, 0x03, 0x20, 0x21, 0x43, 0x65, 0x87, 0xF9}},  // even: parity 1, 0xF last
      {"250991", {0x08, 0x21, 0x05, 0x99, 0xF1, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) EXPECT_EQ(*sim::imsi_record(c.digits), c.record) << c.digits;
  for (const char* bad : {"12345", "1234567890123456", "00101a", ""}) EXPECT_FALSE(sim::imsi_record(bad)) << bad;
}

TEST_F(Radio, TheBuiltInSimIsOnTheTestNetwork) {
  // The pointer is kept across the control change below, which shows that removing the SIM
  // rewrites the same bytes rather than moving the record.
  const unsigned char* imsi = svc_RAM_IMSI();
  sim::ImsiRecord record;
  std::memcpy(record.data(), imsi, record.size());
  EXPECT_EQ(record, *sim::imsi_record("001010123456789"));
  EXPECT_EQ(controls().set("imsi", {"none"}), "");
  for (int i = 0; i < IMSI_SIZE; ++i) EXPECT_EQ(imsi[i], 0xFF) << "no SIM: every byte, at the same address";
}

// The cases trace the rule for USSD: the text starts with * or #, ends with #, and has at least
// two characters. "*#" qualifies. "*100" has no closing #, "#" is only one character, and "123#"
// does not start with * or #, so those three are dialled as calls.
TEST_F(Radio, NumbersAreCalledAndCodesSentAsUssd) {
  struct Case {
    const char* number;
    bool ussd;
  } cases[] = {{"+420601123456", false}, {"*101#", true}, {"#100#", true}, {"*#", true},
               {"*100", false},          {"#", false},    {"123#", false}};
  for (const Case& c : cases) {
    // Reboots for each case, so the effects, the log and the calling state hold only this number's
    // results.
    SetUp();
    EXPECT_EQ(svc_MakeVoiceCall(c.number, 0x10, 0x2FFF), 1) << c.number;
    auto calls = phone().effects().of<CallRequest>();
    auto codes = phone().effects().of<UssdRequest>();
    EXPECT_EQ(calls.size(), c.ussd ? 0u : 1u) << c.number;
    EXPECT_EQ(codes.size(), c.ussd ? 1u : 0u) << c.number;
    // A USSD code does not count as a call in progress.
    EXPECT_EQ(svc_IsCalling(), c.ussd ? 0 : 1) << c.number;
    std::string line = std::string(c.ussd ? "USSD " : "CALL ") + c.number;
    EXPECT_EQ(phone().log().with(c.ussd ? "USSD" : "CALL"), std::vector<std::string>{line});
  }
  // svc_SetUSSD sends the code directly. The last case was a call, so back() is the request just
  // made.
  EXPECT_EQ(svc_SetUSSD("*102#"), 1);
  EXPECT_EQ(phone().effects().of<UssdRequest>().back().code, "*102#");
}

// The call counts as in progress from dialling, before it connects. Connecting sends one
// MSG_CALL_CONNECTED (submess 1, null data0), and only hanging up clears the state and sends
// MSG_CALL_ENDED.
TEST_F(Radio, ACallLastsFromDiallingToHangingUp) {
  EXPECT_EQ(svc_IsCalling(), 0);
  svc_MakeVoiceCall("5551234", 0x10, 0x2FFF);
  EXPECT_EQ(svc_IsCalling(), 1);
  EXPECT_EQ(controls().connect(), "");
  ASSERT_EQ(of(MSG_CALL_CONNECTED).size(), 1u);
  EXPECT_EQ(of(MSG_CALL_CONNECTED)[0].submess, 1);
  EXPECT_EQ(of(MSG_CALL_CONNECTED)[0].data0, nullptr);
  EXPECT_EQ(svc_IsCalling(), 1);
  EXPECT_EQ(controls().hangup(), "");
  EXPECT_EQ(of(MSG_CALL_ENDED).size(), 1u);
  EXPECT_EQ(svc_IsCalling(), 0);
}

TEST_F(Radio, AnSmsIsSentAndItsTextFreed) {
  WSHDR* text = svc_AllocWS(40);
  sim::ws_assign(text, u"Ahoj, jsem na cest\u011B");
  EXPECT_EQ(svc_SendSMS(text, "+420601123456", MMI_CEPID, 0xC1, 6), 1);
  // The service frees the AllocWS string itself, so the caller must not free it again.
  EXPECT_EQ(phone().heap().find(text), nullptr) << "the firmware took the text over";
  auto sent = phone().effects().of<SmsSent>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].number, "+420601123456");
  // The wide text is stored as UTF-8, and the log line quotes it after the number.
  EXPECT_EQ(sent[0].text, "Ahoj, jsem na cestě");
  EXPECT_EQ(phone().log().with("SMS"), std::vector<std::string>{"SMS +420601123456 \"Ahoj, jsem na cestě\""});
  // Cleared before the deliberate fault below.
  expect_clean_ = false;
  uint16_t body[8];
  WSHDR local;
  sim::ws_init_local(&local, body, 7);
  // A string built in stack memory is not a heap block, so handing it over faults inside the
  // guard.
  EXPECT_FALSE(phone().guarded([&] { svc_SendSMS(&local, "1", MMI_CEPID, 0xC1, 6); })) << "not an AllocWS string";
}

// Each text goes out with its coding and kind. The Cyrillic one needs UCS-2. The listener gets
// NOTICE or ANSWER to match, and the dcs and raw bytes match encode_ussd.
TEST_F(Radio, UssdTextsReachEveryCsmInTheirCoding) {
  struct Case {
    std::u16string text;
    bool ucs2, notice;
  } cases[] = {{u"Balans 12.34hrn, Bonus 5hrn", false, false},
               {u"Баланс 12,34 грн", true, false},
               {u"Vas kredit: 5 Kc", false, true}};
  for (const Case& c : cases) EXPECT_EQ(controls().ussd(c.text, c.ucs2, c.notice), "");
  // Exactly three: one message per text, in order, with nothing else sent.
  ASSERT_EQ(heard.size(), 3u);
  WSHDR* ws = svc_AllocWS(256);
  for (size_t i = 0; i < 3; ++i) {
    const Heard& h = heard[i];
    EXPECT_EQ(h.msg, cases[i].notice ? MSG_USSD_NOTICE : MSG_USSD_ANSWER);
    const USSD_TEXT& t = h.text;
    EXPECT_EQ(t.dcs, cases[i].ucs2 ? sim::gsm::kDcsUcs2 : sim::gsm::kDcsGsm7);
    std::string bytes = sim::gsm::encode_ussd(cases[i].text, cases[i].ucs2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.data), t.length), bytes);
    // Decoding the bytes back through the service into the one reusable 256-unit string must
    // return the original text, so the coding round-trips.
    svc_UnpackUSSDText(ws, t.data, t.length, t.dcs, svc_malloc_adr(), svc_mfree_adr());
    EXPECT_EQ(sim::ws_text(ws), cases[i].text);
  }
  svc_FreeWS(ws);
}

// With the network off, both kinds of request return 0 and are only logged with "(no network)".
// The controls refuse with a reason string, and the listener hears nothing.
TEST_F(Radio, WithoutTheNetworkNothingAnswers) {
  EXPECT_EQ(controls().set("network", {"off"}), "");
  EXPECT_EQ(svc_MakeVoiceCall("*101#", 0x10, 0x2FFF), 0);
  EXPECT_EQ(svc_MakeVoiceCall("5551234", 0x10, 0x2FFF), 0);
  EXPECT_EQ(svc_IsCalling(), 0);
  EXPECT_EQ(phone().log().with("USSD"), std::vector<std::string>{"USSD *101# (no network)"});
  EXPECT_EQ(phone().log().with("CALL"), std::vector<std::string>{"CALL 5551234 (no network)"});
  EXPECT_EQ(controls().connect(), "no network: nothing connects");
  EXPECT_EQ(controls().ussd(u"Balans 1", false, false), "no network: no USSD text comes");
  EXPECT_TRUE(heard.empty());
}

}  // namespace
