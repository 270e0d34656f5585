// The balance monitor: the request after a connected call waits for the idle screen, the answer's
// amounts are kept per SIM in a hidden file and logged, the switcher is locked while a request is
// out, and the bars show on the idle screen.
#include <firmware/constants.h>

#include <cstring>

#include "dialwell_fixture.h"
#include "phone.h"

namespace dialwelltest {
namespace {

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
  std::vector<std::string> ipc() { return log_with("IPC"); }
};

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

PHONE_FAMILIES(BalanceTest);

}  // namespace
}  // namespace dialwelltest
