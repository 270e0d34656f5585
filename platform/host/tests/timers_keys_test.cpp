// Virtual time and keys, driven from the phone's side.
#include <firmware/constants.h>

#include <climits>

#include "input/input.h"
#include "phone_fixture.h"
#include "screens/idle_screen.h"
#include "svc.h"
#include "tasks/tasks.h"

namespace {

using phonetest::PhoneTest;

class Clock : public PhoneTest {};

// The clock option starts 30 seconds before a new year, so a single wait of 31 * 216 ticks is
// expected to carry seconds, minutes, hours, day, month and year over together, landing on
// 2011-01-01 00:00:01.
TEST_F(Clock, DateAndTimeStartAtTheClockOptionAndMoveWithTicks) {
  sim::PhoneOptions options;
  options.clock = "2010-12-31 23:59:30";
  boot(options);
  TDate date{};
  TTime time{};
  svc_GetDateTime(&date, &time);
  EXPECT_EQ(date.year, 2010u);
  EXPECT_EQ(time.sec, 30);
  controls().wait(31 * 216);
  svc_GetDateTime(&date, &time);
  EXPECT_EQ(date.year, 2011u);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(time.hour, 0);
  EXPECT_EQ(time.sec, 1);
}

// Each refused text breaks one rule: month 13, 30 February, a missing time, no date at all, and
// hour 24. 29 February 2012 is accepted because 2012 is a leap year.
TEST(ClockText, MalformedClocksAreRefused) {
  for (const char* bad : {"2010-13-01 00:00:00", "2010-02-30 10:00:00", "2010-01-01", "x", "2010-01-01 24:00:00"})
    EXPECT_FALSE(sim::parse_clock(bad)) << bad;
  EXPECT_TRUE(sim::parse_clock("2012-02-29 23:59:59"));
}

// The timer procedures are plain function pointers with no captures, so they report into this
// global. It outlives each test, which is why every test clears it after boot.
std::vector<int> seen;
GBSTMR first, second;
void on_first(GBSTMR*) { seen.push_back(1); }
void on_second(GBSTMR*) { seen.push_back(2); }

TEST_F(Clock, TimersFireInDueOrderOnlyWhenTimePasses) {
  boot();
  seen.clear();
  phone().guarded([] {
    svc_GBS_StartTimerProc(&first, 300, on_first);
    svc_GBS_StartTimerProc(&second, 100, on_second);
  });
  // Running until idle without advancing time must fire nothing, even a timer due in 100 ticks.
  phone().run_until_idle();
  EXPECT_TRUE(seen.empty());
  // The waits add up: after 100 ticks only the 100-tick timer has fired, 199 more reach tick 299
  // and are still short of 300, and the last tick fires the 300-tick timer.
  controls().wait(100);
  EXPECT_EQ(seen, std::vector<int>{2});
  controls().wait(199);
  EXPECT_EQ(seen, std::vector<int>{2});
  controls().wait(1);
  EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

TEST_F(Clock, StoppedOrRestartedTimerFiresOnceAtTheNewTime) {
  boot();
  seen.clear();
  phone().guarded([] {
    svc_GBS_StartTimerProc(&first, 50, on_first);
    // Starting the same timer again replaces its 50-tick deadline with 200, so nothing is seen by
    // tick 199. The stopped timer never fires at all.
    svc_GBS_StartTimerProc(&first, 200, on_first);
    svc_GBS_StartTimerProc(&second, 10, on_second);
    svc_GBS_StopTimer(&second);
  });
  controls().wait(199);
  EXPECT_TRUE(seen.empty());
  // However long the wait, the restarted timer fires exactly once.
  controls().wait(1000);
  EXPECT_EQ(seen, std::vector<int>{1});
}

// Re-arming from its own procedure with 0 or fewer ticks waits for the next tick each time.
GBSTMR rearmed;
int rearm_ticks;
void rearm(GBSTMR* tmr) {
  seen.push_back(3);
  svc_GBS_StartTimerProc(tmr, rearm_ticks, rearm);
}

TEST_F(Clock, NoOrNegativeTicksFireAtTheNextTick) {
  // INT_MIN is included so that the most negative count is held to the same next-tick rule as 0
  // and -1.
  for (int ticks : {0, -1, INT_MIN}) {
    boot();
    seen.clear();
    rearm_ticks = ticks;
    phone().guarded([] { svc_GBS_StartTimerProc(&rearmed, rearm_ticks, rearm); });
    phone().run_until_idle();
    EXPECT_TRUE(seen.empty()) << ticks;
    controls().wait(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 3})) << ticks;
    // The timer re-arms itself for ever, so it is deleted before the next case boots and reuses
    // the same global GBSTMR.
    phone().guarded([] { svc_GBS_DelTimer(&rearmed); });
  }
}

std::vector<std::pair<int, int>> keys_seen;
int record_key(int key, int msg) {
  // Each record is stored as (message, key), so the expected pairs list the message first.
  // KEYHOOK_NEXT lets the key go on to later hooks.
  keys_seen.emplace_back(msg, key);
  return KEYHOOK_NEXT;
}
int swallow_key(int, int) { return KEYHOOK_BREAK; }

class Keys : public PhoneTest {};

TEST_F(Keys, HeldKeyRepeatsLongPressUntilReleased) {
  sim::Phone& phone = boot();
  keys_seen.clear();
  ASSERT_TRUE(phone.input().add_hook(record_key, true));
  controls().press('5');
  // One tick short of a long press, the hook has seen only the initial press.
  controls().wait(sim::Input::kLongPressTicks - 1);
  EXPECT_EQ(keys_seen.size(), 1u);
  // One more tick reaches the long press, and two repeat periods give two more. Each of these is
  // reported as LONG_PRESS, and the release then gives KEY_UP.
  controls().wait(1 + 2 * sim::Input::kRepeatTicks);
  controls().release('5');
  std::vector<std::pair<int, int>> expected = {
      {KEY_DOWN, '5'}, {LONG_PRESS, '5'}, {LONG_PRESS, '5'}, {LONG_PRESS, '5'}, {KEY_UP, '5'}};
  EXPECT_EQ(keys_seen, expected);
  phone.input().remove_hook(record_key);
}

TEST_F(Keys, HookAtTheFrontCanSwallowWhatLaterHooksWouldSee) {
  sim::Phone& phone = boot();
  keys_seen.clear();
  phone.input().add_hook(record_key, true);
  // Though added after record_key, swallow_key is expected to see keys first. While it is present
  // record_key sees nothing, and once it is removed a single key() call reaches record_key twice.
  phone.input().add_hook(swallow_key, false);
  controls().key(UP_BUTTON);
  EXPECT_TRUE(keys_seen.empty());
  phone.input().remove_hook(swallow_key);
  controls().key(UP_BUTTON);
  EXPECT_EQ(keys_seen.size(), 2u);
  phone.input().remove_hook(record_key);
}

TEST_F(Keys, KeyMessagePostedToTheInterfaceTaskPassesTheHooksAgain) {
  sim::Phone& phone = boot();
  keys_seen.clear();
  phone.input().add_hook(record_key, true);
  phone.guarded([] { svc_GBS_SendMessage(MMI_CEPID, KEY_DOWN, '0'); });
  phone.run_until_idle();
  EXPECT_EQ(keys_seen, (std::vector<std::pair<int, int>>{{KEY_DOWN, '0'}}));
  phone.input().remove_hook(record_key);
}

// Key 99 sends message 439 instead of key messages: seen by a handler put into the idle CSM.
std::vector<int> key99_params;
int record_key99(CSM_RAM*, GBS_MSG* msg) {
  if (msg->msg == MSG_KEY99) key99_params.push_back(msg->submess);
  return 1;
}

TEST_F(Keys, Key99ReportsHoldAndReleaseAsMessage439Only) {
  struct Case {
    uint64_t held;  // ticks between press and release
    std::vector<int> params;
  };
  // Releasing before kLongPressTicks gives only parameter 2. Reaching it gives 1 then 2, and
  // holding far longer still gives no repeated 1.
  const Case cases[] = {
      {0, {2}},
      {sim::Input::kLongPressTicks - 1, {2}},
      {sim::Input::kLongPressTicks, {1, 2}},
      {sim::Input::kLongPressTicks + 5 * sim::Input::kRepeatTicks, {1, 2}},  // no repeats
  };
  for (const Case& c : cases) {
    sim::Phone& phone = boot();
    // The idle CSM's descriptor pointer is redirected to a local copy whose onMessage records key
    // 99. The original is restored at the end of each pass, before the copy goes out of scope and
    // the pointer would dangle.
    auto* idle = reinterpret_cast<MAIN_CSM*>(svc_FindCSMbyID(svc_CSM_root()->idle_id));
    CSM_DESC patched = *idle->csm.constr;
    patched.onMessage = record_key99;
    idle->csm.constr = &patched;
    keys_seen.clear();
    key99_params.clear();
    phone.input().add_hook(record_key, true);
    controls().press(KEY_99);
    controls().wait(c.held);
    controls().release(KEY_99);
    EXPECT_EQ(key99_params, c.params) << c.held;
    // Key 99 must not reach the key hooks at all.
    EXPECT_TRUE(keys_seen.empty()) << c.held;
    phone.input().remove_hook(record_key);
    idle->csm.constr = sim::idle_csm_desc(phone.options().family);
  }
}

TEST_F(Keys, KeyLogNamesWhatTheKeypadSent) {
  sim::Phone& phone = boot();
  std::vector<std::string> lines;
  phone.input().set_key_log([&](const std::string& line) { lines.push_back(line); });
  controls().press(ENTER_BUTTON);
  controls().wait(sim::Input::kLongPressTicks);
  controls().release(ENTER_BUTTON);
  controls().longpress(KEY_99);
  // Enter is logged by its code as press, long and release. Key 99 logs message 439 with its
  // parameter, on the long press and on the release.
  EXPECT_EQ(lines, (std::vector<std::string>{"KEY press 26", "KEY long 26", "KEY release 26", "KEY long 99 (439 1)",
                                             "KEY release 99 (439 2)"}));
}

}  // namespace
