// The balance monitor: the request after a connected call waits for the idle screen, the answer's
// amounts are kept per SIM in a hidden file and logged, the task switcher refuses front requests
// while a request is out, the bars show on the idle screen, and texts that are not the daemon's
// go on to the rest of the phone.
#include <firmware/constants.h>

#include <cstring>
#include <regex>

#include "dialwell_fixture.h"
#include "phone.h"
#include "tasks/tasks.h"

namespace dialwelltest {
namespace {

const int kHour = 777600;
const char kCashFile[] = "0:\\ZBin\\var\\Dialwell_cash_809001010123456789.tmp";

class BalanceTest : public DialwellTest {
 protected:
  void SetUp() override {
    DialwellTest::SetUp();
    ASSERT_EQ(controls().set("network", {"on"}), "");
  }
  // A call made from the dialler, connected and ended.
  void call_and_hang_up() {
    type("5551234");
    controls().key(GREEN_BUTTON);
    ASSERT_EQ(controls().connect(), "");
    ASSERT_EQ(controls().hangup(), "");
    settle();
  }
  std::vector<int> balances() {
    std::string bytes = read_file(kCashFile);
    std::vector<int> v(8);
    if (bytes.size() == 32) std::memcpy(v.data(), bytes.data(), 32);
    return v;
  }
  // The daemon closed: its CSM asks to close, as when a program closes it.
  void close_dialwell() {
    sim::Tasks& tasks = phone().tasks();
    tasks.phone_job([&] {
      for (CSM_RAM* c : tasks.csms())
        if (tasks.csm_name(c) == "DialwellCZ") c->state = CSM_STATE_CLOSE;
    });
    phone().run_until_idle();
    ASSERT_TRUE(ended("Dialwell"));
  }
  // The bar texts on the idle screen, top to bottom.
  std::vector<std::string> bars() {
    controls().post(0x7FFF);  // the daemon draws on a message while the idle screen is on top
    settle();
    std::vector<std::string> out;
    static const std::regex bar("[0-9]+\\.[0-9]{2}/[0-9]+\\.[0-9]{2}");
    for (const std::string& t : texts())
      if (std::regex_match(t, bar)) out.push_back(t);
    return out;
  }
};

// The USSD messages that reach a CSM beneath Dialwell in the queue.
std::vector<int> heard;
int listen(CSM_RAM*, GBS_MSG* msg) {
  if (msg->msg == MSG_USSD_ANSWER || msg->msg == MSG_USSD_NOTICE) heard.push_back(msg->msg);
  return 1;
}
void nothing(CSM_RAM*) {}
const int kStates[1] = {0};
const CSM_DESC kListener = {listen, nothing, nothing, sizeof(CSM_RAM), 1, kStates, {}};

TEST_P(BalanceTest, AfterAConnectedCallTheRequestAnswerAndBars) {
  settings({{"Number for Cash Request", "*101#"},
            {"Enable Cash Trace", "on"},
            {"Enable Cash Trace logging", "on"},
            {"Show cash bar", "on"}});
  start_dialwell();
  call_and_hang_up();
  controls().wait(646);  // with the tick the hang-up took
  EXPECT_TRUE(log_with("USSD").empty()) << "three seconds first";
  controls().wait(1);
  EXPECT_EQ(log_with("USSD"), std::vector<std::string>{"USSD *101#"});
  ASSERT_EQ(controls().ussd(u"Balans 12.34hrn, Bonus 5hrn", false, false), "");
  settle();
  EXPECT_EQ(balances(), (std::vector<int>{1234, 500, 0, 0, 1234, 500, 0, 0}));
  std::string log = read_file("0:\\ZBin\\var\\Dialwell_cash.log");
  EXPECT_NE(log.find(": Balans 12.34hrn, Bonus 5hrn\r\n"), std::string::npos) << log;
  EXPECT_TRUE(shows("12.34/12.34")) << testing::PrintToString(texts());
  EXPECT_TRUE(shows("5.00/5.00"));
  expect_family_screen("idle_bars");
}

TEST_P(BalanceTest, TheRequestWaitsForTheIdleScreen) {
  settings({{"Number for Cash Request", "*101#"}, {"Enable Cash Trace", "on"}});
  start_dialwell();
  call_and_hang_up();
  type("1");  // the dialler on top
  controls().wait(3 * 648);
  EXPECT_TRUE(log_with("USSD").empty());
  controls().key(RED_BUTTON);
  controls().wait(648);
  EXPECT_EQ(log_with("USSD"), std::vector<std::string>{"USSD *101#"});
}

TEST_P(BalanceTest, NoAnswerEndsTheRequestAfterAMinute) {
  settings({{"Number for Cash Request", "*101#"}, {"Enable Cash Trace", "on"}});
  start_dialwell();
  call_and_hang_up();
  controls().wait(648 + 12960);
  // A late answer is no longer the daemon's.
  ASSERT_EQ(controls().ussd(u"Balans 1hrn", false, false), "");
  settle();
  EXPECT_EQ(balances(), (std::vector<int>(8, 0)));
}

TEST_P(BalanceTest, TwoSimsKeepTwoFiles) {
  start_dialwell();
  ASSERT_EQ(controls().ussd(u"Balans 3hrn", false, true), "");
  settle();
  ASSERT_EQ(controls().set("imsi", {"230021234567890"}), "");
  controls().post(0x7FFF);
  settle();
  ASSERT_EQ(controls().ussd(u"Balans 7hrn", false, true), "");
  settle();
  EXPECT_EQ(balances()[0], 300);
  std::string second = read_file("0:\\ZBin\\var\\Dialwell_cash_809230021234567890.tmp");
  ASSERT_EQ(second.size(), 32u);
  int v;
  std::memcpy(&v, second.data(), 4);
  EXPECT_EQ(v, 700);
}

TEST_P(BalanceTest, OneBarPerPatternUpToTheFirstEmptyOneAndReconfigurationReloads) {
  settings({{"Show cash bar", "on"}});
  start_dialwell();
  ASSERT_EQ(controls().ussd(u"Balans 12.34hrn, Bonus 5hrn, 7 hv, 300 Kb GPRS", false, true), "");
  settle();
  EXPECT_EQ(bars(), (std::vector<std::string>{"12.34/12.34", "5.00/5.00", "7.00/7.00", "300.00/300.00"}));

  set_setting(kNetworkFile, "Cash pattern 3", "");
  ASSERT_TRUE(controls().reconfig("4:\\zbin\\ETC\\dialwell_001-01.bcfg"));
  EXPECT_EQ(messages(), std::vector<std::string>{"Dialwell config updated!"});
  controls().wait(3 * 216);  // the message box goes
  EXPECT_EQ(bars(), (std::vector<std::string>{"12.34/12.34", "5.00/5.00", "7.00/7.00"})) << "the values kept";

  set_setting(kNetworkFile, "Cash pattern 0", "");
  ASSERT_TRUE(controls().reconfig(kNetworkFile));
  controls().wait(3 * 216);
  EXPECT_TRUE(bars().empty()) << testing::PrintToString(texts());

  // Another program's file is not Dialwell's.
  ASSERT_TRUE(controls().reconfig("4:\\ZBin\\etc\\Taskolo.bcfg"));
  EXPECT_EQ(messages().size(), 2u);
}

// An answer nobody asked for and a notice without amounts belong to the rest of the phone; a
// notice with amounts is the daemon's.
TEST_P(BalanceTest, TextsThatAreNotTheDaemonsGoOn) {
  start_dialwell();
  // A daemon of the phone's own beneath Dialwell: made as daemons are, just above the bottom.
  CSMQ* queue = phone().tasks().root()->csm_q;
  queue->current_msg_processing_csm = static_cast<CSM_RAM*>(queue->csm.first);
  phone().tasks().create_csm(&kListener);
  queue->current_msg_processing_csm = nullptr;
  struct Case {
    const char16_t* text;
    bool notice;
    int heard;
  } cases[] = {
      {u"Balans 3hrn", false, MSG_USSD_ANSWER},
      {u"Your tariff: Simple", true, MSG_USSD_NOTICE},
      {u"Balans 4hrn", true, 0},
  };
  for (const Case& c : cases) {
    heard.clear();
    ASSERT_EQ(controls().ussd(c.text, false, c.notice), "");
    settle();
    EXPECT_EQ(heard, c.heard ? std::vector<int>{c.heard} : std::vector<int>{}) << testing::PrintToString(c.text);
  }
  EXPECT_EQ(balances()[0], 400) << "only the notice with amounts was read";
}

// While a request is out the task switcher brings no program to the front; the answer, the time-out
// and the daemon's end each give the lock back.
TEST_P(BalanceTest, TaskoloRefusesFrontRequestsWhileARequestIsOut) {
  ASSERT_TRUE(start("Taskolo"));
  settings({{"Number for Cash Request", "*101#"}, {"Auto cash check, hours", "1"}});
  start_dialwell();
  controls().post(0x7FFF);  // the first message loads the settings and starts the hourly check
  ASSERT_TRUE(controls().screen("calls0"));
  int lower = phone().tasks().csms().back()->id;
  ASSERT_TRUE(controls().screen("calls1"));
  int upper = phone().tasks().csms().back()->id;
  auto front = [&](int id) {
    send_ipc("Taskolo", "Tests", 2, reinterpret_cast<void*>(intptr_t(id)));
    return phone().tasks().csms().back()->id == id;
  };
  enum End { kAnswer, kTimeOut, kClose };
  const char* const names[] = {"answer", "time-out", "daemon closed"};
  size_t requests = 0;
  for (End end : {kAnswer, kTimeOut, kClose}) {
    SCOPED_TRACE(names[end]);
    controls().wait(kHour);  // the check is due: the lock first, the request waits for the idle screen
    EXPECT_FALSE(front(lower)) << "refused while the request is out";
    send_ipc("Taskolo", "Tests", 1);  // the idle screen: the request goes
    controls().wait(648);
    ASSERT_EQ(log_with("USSD").size(), ++requests);
    EXPECT_FALSE(front(upper));
    if (end == kAnswer) {
      ASSERT_EQ(controls().ussd(u"Balans 2hrn", false, false), "");
    } else if (end == kTimeOut) {
      controls().wait(12960);
    } else {
      close_dialwell();
    }
    settle();
    EXPECT_TRUE(front(lower));
    EXPECT_TRUE(front(upper));
  }
}

PHONE_FAMILIES(BalanceTest);

}  // namespace
}  // namespace dialwelltest
