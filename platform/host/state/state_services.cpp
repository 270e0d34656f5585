// Services that report the phone's condition, and those whose effect the phone records.
#include <string>

#include "effects/effects.h"
#include "phone.h"
#include "state/phone_state.h"
#include "state/vibration.h"
#include "svc.h"

using sim::Phone;

namespace {
sim::PhoneState& state() { return Phone::current().state(); }
}  // namespace

extern "C" {

// Argument pairs never set read 0.
int svc_GetAkku(int param1, int param2) { return state().battery.read(param1, param2); }
// Returns addresses inside the state, so a later `set capacity` or `set charger` is visible
// through a pointer a program kept.
unsigned short* svc_RamCap(void) { return &state().battery.capacity; }
unsigned char* svc_RamChargerState(void) { return &state().battery.charger; }

int svc_GetCPULoad(void) { return state().processor.load; }
int svc_GetCPUClock(void) { return state().processor.clock; }
int svc_GetFreeRamAvail(void) {
  Phone& phone = Phone::current();
  // A figure set by a test wins. Otherwise the heap's limit minus its used bytes is reported.
  if (state().processor.free_ram) return *state().processor.free_ram;
  return int(phone.heap().limit() - phone.heap().used());
}

void* svc_RamNet(void) { return state().network.cells.data(); }

int svc_GetProfile(void) { return state().modes.profile; }
int svc_IsUnlocked(void) { return !state().modes.locked; }
int svc_IsNoJava(void) { return !state().modes.java; }
int svc_IsCalling(void) { return state().modes.calling; }
int svc_IsScreenSaver(void) { return state().modes.screensaver; }

// The counter takes the moved total only here. Between refreshes a program sees the old figure.
void svc_RefreshGPRSTraffic(void) { state().gprs.counter = int32_t(state().gprs.moved); }
int* svc_GetGPRSTrafficPointer(void) { return &state().gprs.counter; }
int svc_IsGPRSEnabled(void) { return state().gprs.enabled; }
int svc_IsGPRSConnected(void) { return state().gprs.connected; }

void svc_SetIllumination(int light, int param, int level, int delay) {
  Phone& phone = Phone::current();
  // Lights outside 0 to 4 stop the run with a fault instead of being ignored.
  if (!state().lights.set({phone.timers().now(), light, param, level, delay}, phone.effects()))
    phone.fault("SetIllumination of light " + std::to_string(light) + ", which the phone does not have");
}

void svc_SetVibration(int power) {
  Phone& phone = Phone::current();
  // Every call is recorded, even a repeat of the same power.
  phone.effects().record(sim::VibraCall{phone.timers().now(), power}, "VIBRA " + std::to_string(power));
}

void svc_IdleMiddleKeyAction(void) {
  Phone& phone = Phone::current();
  phone.effects().record(sim::IdleMiddleCall{phone.timers().now()}, "IDLEMIDDLE");
}

}  // extern "C"
