// Services that report the phone's condition.
#include <string>

#include "phone.h"
#include "state/phone_state.h"
#include "svc.h"

using sim::Phone;

namespace {
sim::PhoneState& state() { return Phone::current().state(); }
}  // namespace

extern "C" {

void svc_RefreshGPRSTraffic(void) { state().gprs.counter = int32_t(state().gprs.moved); }
int* svc_GetGPRSTrafficPointer(void) { return &state().gprs.counter; }
int svc_IsGPRSEnabled(void) { return state().gprs.enabled; }
int svc_IsGPRSConnected(void) { return state().gprs.connected; }
int svc_IsScreenSaver(void) { return state().screensaver; }
int svc_IsUnlocked(void) { return !state().keypad_locked; }
int svc_IsCalling(void) { return state().calling; }

// The vibrator's power, 0 to stop; logged as the runner shows it.
void svc_SetVibration(int power) { Phone::current().log().line("VIBRA " + std::to_string(power)); }

}  // extern "C"
