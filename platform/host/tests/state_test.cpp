// The phone's condition: each name of the set table and what the services then report.
#include <firmware/constants.h>

#include <functional>

#include "files/files.h"
#include "phone_fixture.h"
#include "state/phone_state.h"
#include "state/set_table.h"
#include "svc.h"

namespace {

class PhoneStateTest : public phonetest::PhoneTest {};

// Does nothing; only its address is registered as a keyboard hook.
int a_hook(int, int) { return 0; }

// One `set` command, a reading through the services, and the value that reading must give.
struct SetCase {
  const char* name;
  std::vector<std::string> values;
  std::function<int()> read;  // the service's answer
  int expected;
};

// Each case boots a fresh phone, so no earlier `set` carries over. "battery" sets indices 1, 2, 3
// and 9 of GetAkku(0, …). "akku" takes two indices and a value, and accepts even 7, 7 and -5.
// "cpu" takes load and clock, read here as 37 * 1000 + 104.
TEST_F(PhoneStateTest, EachSettableNameChangesWhatTheServicesReport) {
  const SetCase cases[] = {
      {"battery", {"4123"}, [] { return svc_GetAkku(0, 9); }, 4123},
      {"battery", {"4123"}, [] { return svc_GetAkku(0, 1) + svc_GetAkku(0, 2) + svc_GetAkku(0, 3); }, 3 * 4123},
      {"akku", {"0", "2", "3800"}, [] { return svc_GetAkku(0, 2); }, 3800},
      {"akku", {"7", "7", "-5"}, [] { return svc_GetAkku(7, 7); }, -5},
      {"temperature", {"2980"}, [] { return svc_GetAkku(1, 3); }, 2980},
      {"capacity", {"80"}, [] { return int(*svc_RamCap()); }, 80},
      {"charger", {"2"}, [] { return int(*svc_RamChargerState()); }, 2},
      {"charger", {"255"}, [] { return int(*svc_RamChargerState()); }, 255},
      {"cpu", {"37", "104"}, [] { return svc_GetCPULoad() * 1000 + svc_GetCPUClock(); }, 37104},
      {"cpu", {"90"}, [] { return svc_GetCPULoad(); }, 90},
      {"freeram", {"1450000"}, [] { return svc_GetFreeRamAvail(); }, 1450000},
      {"space", {"4", "1000", "5000"}, [] { return svc_GetFreeFlexSpace(4, nullptr); }, 1000},
      {"space", {"4", "1000", "5000"}, [] { return svc_GetTotalFlexSpace(4, nullptr); }, 5000},
      {"profile", {"2"}, [] { return svc_GetProfile(); }, 2},
      {"lock", {"on"}, [] { return svc_IsUnlocked(); }, 0},
      {"lock", {"off"}, [] { return svc_IsUnlocked(); }, 1},
      {"screensaver", {"on"}, [] { return svc_IsScreenSaver(); }, 1},
      {"gprs", {"enabled", "off"}, [] { return svc_IsGPRSEnabled(); }, 0},
      {"gprs", {"connected", "on"}, [] { return svc_IsGPRSConnected(); }, 1},
      {"gprs", {"bytes", "5000"}, [] { return svc_RefreshGPRSTraffic(), *svc_GetGPRSTrafficPointer(); }, 5000},
      {"java", {"off"}, [] { return svc_IsNoJava(); }, 1},
      {"java", {"on"}, [] { return svc_IsNoJava(); }, 0},
      {"call", {"on"}, [] { return svc_IsCalling(); }, 1},
      {"cell", {"0", "512", "70", "11", "22", "301", "302", "9"},
       [] {
         // svc_RamNet points at an array of NET_CELL. The first value of "cell" picks the entry,
         // and the rest fill its fields in order.
         auto* c = static_cast<const NET_CELL*>(svc_RamNet());
         return c->ch + c->power + c->c1 + c->c2 + c->cell1 + c->cell2 + c->unk10;
       },
       512 + 70 + 11 + 22 + 301 + 302 + 9},
      {"cell", {"6", "88", "90"},
       [] {
         // Only ch and power are given for entry 6, so the other fields stay 0: 88 * 1000 + 90 =
         // 88090.
         auto* c = static_cast<const NET_CELL*>(svc_RamNet()) + 6;
         return c->ch * 1000 + c->power + c->c1 + c->c2 + c->cell1 + c->cell2 + c->unk10;
       },
       88090},
      {"clock", {"2010-03-04", "05:06:07"},
       [] {
         TDate date{};
         svc_GetDateTime(&date, nullptr);
         return int(date.year) * 10000 + date.month * 100 + date.day;
       },
       20100304},
      {"clock", {"2010-03-04 05:06:07"},
       [] {
         TTime time{};
         svc_GetDateTime(nullptr, &time);
         return time.hour * 10000 + time.min * 100 + time.sec;
       },
       50607},
      {"hookchain", {"full"}, [] { return svc_AddKeybMsgHook(a_hook) + svc_AddKeybMsgHook_end(a_hook); }, 0},
      {"hookchain", {"free"},
       [] {
         // With the chain free, the hook is added (1) and then removed again. "full" makes both
         // kinds of add return 0.
         int added = svc_AddKeybMsgHook_end(a_hook);
         svc_RemoveKeybMsgHook(a_hook);
         return added;
       },
       1},
      {"mediaplayer", {"playing"}, [] { return int(svc_RamMediaPlayerState()[0]); }, MEDIA_PLAYER_PLAYING},
      {"mediaplayer", {"stopped"}, [] { return int(svc_RamMediaPlayerState()[0]); }, 0},
  };
  for (const SetCase& c : cases) {
    boot();
    // `set` returns an empty string on success and an error text otherwise.
    EXPECT_EQ(controls().set(c.name, c.values), "") << c.name;
    EXPECT_EQ(c.read(), c.expected) << c.name << " " << c.values[0];
  }
}

// A fresh phone reports a battery at 4000, nothing unmeasured, unlocked and with Java. Its free
// RAM is the heap's limit minus what is used, and "freeram" also accepts "heap" as a value.
TEST_F(PhoneStateTest, DefaultsAreThoseOfAPhoneAtRest) {
  sim::Phone& phone = boot();
  EXPECT_EQ(svc_GetAkku(0, 9), 4000);
  EXPECT_EQ(svc_GetAkku(1, 3), 2980) << "25 degrees";
  EXPECT_EQ(svc_GetAkku(0, 0), 0) << "what the phone does not measure reads 0";
  EXPECT_EQ(svc_IsUnlocked(), 1);
  EXPECT_EQ(svc_IsNoJava(), 0);
  EXPECT_EQ(svc_GetFreeRamAvail(), int(phone.heap().limit() - phone.heap().used()));
  EXPECT_EQ(controls().set("freeram", {"heap"}), "");
}

TEST_F(PhoneStateTest, WhatCannotBeSetIsNamed) {
  boot();
  struct Bad {
    const char* name;
    std::vector<std::string> values;
    const char* error;
  } cases[] = {
      {"weather", {"fine"}, "nothing called weather can be set"},
      {"lock", {"maybe"}, "bad value maybe (on or off)"},
      {"lock", {"on", "off"}, "usage: set lock on|off"},
      {"capacity", {"101"}, "bad value 101 (a number from 0 to 100)"},
      {"charger", {"256"}, "bad value 256 (a number from 0 to 255)"},
      {"gprs", {"speed", "9"}, "bad value speed (enabled, connected or bytes)"},
      {"space", {"4", "5000", "1000"}, "the total 1000 is below the free space 5000"},
      {"space", {"7", "1"}, "bad value 7 (a number from 0 to 4)"},
      {"battery", {"4,1"}, "bad value 4,1 (a number from 0 to 10000)"},
      {"clock", {"2010-02-30", "10:00:00"}, "bad date and time 2010-02-30 10:00:00 (YYYY-MM-DD HH:MM:SS)"},
  };
  // Each error names the bad value and the range or form it should have. A drive of 7 is refused
  // before the two values are compared, and 30 February is refused as a date.
  for (const Bad& c : cases) EXPECT_EQ(controls().set(c.name, c.values), c.error) << c.name;
}

// A full drive also refuses the programs' writes.
TEST_F(PhoneStateTest, SpaceFillsADrive) {
  boot();
  // Drive 0 with a total of 0: a new file cannot be opened there, and its free space reads 0.
  EXPECT_EQ(controls().set("space", {"0", "0"}), "");
  unsigned err = 0;
  EXPECT_EQ(svc_fopen("0:\\new.txt", 0x8302, 0x180, &err), -1);
  EXPECT_EQ(svc_GetFreeFlexSpace(0, nullptr), 0);
}

// The counter pointer stays the same. Changing gprs.moved shows up in it only after
// svc_RefreshGPRSTraffic.
TEST_F(PhoneStateTest, TrafficCounterCatchesUpOnlyWhenRefreshed) {
  boot();
  sim::PhoneState& state = phone().state();
  int* counter = svc_GetGPRSTrafficPointer();
  state.gprs.moved = 5000;
  EXPECT_EQ(*counter, 0);
  svc_RefreshGPRSTraffic();
  EXPECT_EQ(*counter, 5000);
  EXPECT_EQ(svc_GetGPRSTrafficPointer(), counter);
}

}  // namespace
