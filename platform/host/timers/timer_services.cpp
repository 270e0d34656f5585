// The timer services on the phone's virtual clock, and the date and time it drives.
#include "phone.h"
#include "svc.h"
#include "timers/timers.h"

using sim::Phone;

extern "C" {

void svc_GBS_StartTimerProc(GBSTMR* tmr, int ticks, void (*proc)(GBSTMR*)) {
  Phone& phone = Phone::current();
  if (!tmr || !proc) phone.fault("GBS_StartTimerProc without a timer or procedure");
  // A period of 0 or less waits for the next tick: a timer that re-arms itself from its own
  // procedure must not keep the phone at one instant for ever.
  phone.timers().start(tmr, uint32_t(ticks < 1 ? 1 : ticks), proc, phone.caller());
}
void svc_GBS_StopTimer(GBSTMR* tmr) { Phone::current().timers().stop(tmr); }
void svc_GBS_DelTimer(GBSTMR* tmr) { Phone::current().timers().stop(tmr); }
int svc_IsTimerProc(GBSTMR* tmr) { return Phone::current().timers().pending(tmr); }

void svc_GetDateTime(TDate* date, TTime* time) { Phone::current().timers().date_time(date, time); }

}  // extern "C"
