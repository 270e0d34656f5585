// Services of the interface task: CSMs, GUIs, messages, worker jobs, timers, keys, boxes.
#include <cstdarg>

#include <firmware/constants.h>

#include "input.h"
#include "phone.h"
#include "svc.h"
#include "tasks.h"
#include "text/codepage.h"
#include "variadic_services.h"
#include "widgets.h"

using sim::Phone;

namespace {
sim::Tasks& tasks() { return Phone::current().tasks(); }
}  // namespace

// The data words are read whether or not the sender passed them, as the firmware does.
void svc_GBS_SendMessage_args(int cepid, int msg, sim::ArgSource& rest) {
  // Three words are always taken: the sub-message and two data pointers.
  int submess = rest.integer();
  void* data0 = rest.pointer<void>();
  void* data1 = rest.pointer<void>();
  tasks().post(cepid, msg, submess, data0, data1);
}

void svc_SUBPROC_args(void* proc, sim::ArgSource& rest) {
  int arg1 = rest.integer();
  int arg2 = rest.integer();
  tasks().subproc(proc, arg1, arg2);
}

extern "C" {

// The extra arguments are not used, and the CSM gets whatever id the task model assigns.
int svc_CreateCSM(const CSM_DESC* desc, void*, int) { return tasks().create_csm(desc); }
CSM_RAM* svc_FindCSMbyID(int id) { return tasks().find_csm(id); }
CSM_RAM* svc_FindCSM(CSMQ*, int id) { return tasks().find_csm(id); }
CSMROOT* svc_CSM_root(void) { return tasks().root(); }

void svc_CloseCSM(int id) {
  // An unknown id is ignored. A known CSM is only marked for closing, not closed on the spot.
  if (CSM_RAM* csm = tasks().find_csm(id)) csm->state = CSM_STATE_CLOSE;
}

int svc_CreateGUI(GUI* gui) { return tasks().create_gui(gui); }
void svc_GeneralFunc_flag1(int id, int) { tasks().close_gui(id); }
// Closes whichever GUI is on top at the moment of the call.
void svc_GeneralFuncF1(int) { tasks().close_gui(tasks().top_gui_id()); }
// Id 0 never counts as on top.
int svc_IsGuiOnTop(int id) { return id != 0 && tasks().top_gui_id() == id; }
GUI* svc_GetTopGUI(void) { return tasks().top_gui(); }

void svc_PendedRedrawGUI(void) { tasks().pend_redraw(); }
void svc_REDRAW(void) { tasks().pend_redraw(); }
void svc_DirectRedrawGUI(void) { tasks().redraw_now(); }
void svc_DirectRedrawGUI_ID(int) { tasks().redraw_now(); }
void svc_DisableIDLETMR(void) { tasks().disable_idle_timer(); }

void svc_GBS_SendMessage(int cepid, int msg, ...) {
  va_list ap;
  va_start(ap, msg);
  sim::VaArgs rest(ap);
  va_end(ap);
  // The work is done in the ArgSource form, so the words are read the same way as in
  // svc_GBS_SendMessage_args.
  svc_GBS_SendMessage_args(cepid, msg, rest);
}

// Every sender is treated as the MMI task.
int svc_GBS_GetCurCepid(void) { return MMI_CEPID; }

void svc_SUBPROC(void* proc, ...) {
  va_list ap;
  va_start(ap, proc);
  sim::VaArgs rest(ap);
  va_end(ap);
  svc_SUBPROC_args(proc, rest);
}

void svc_LockSched(void) { tasks().lock(); }
void svc_UnlockSched(void) {
  // unlock reports false when there was no matching lock, and that stops the run.
  if (!tasks().unlock()) Phone::current().fault("UnlockSched without LockSched");
}

void svc_GBS_StartTimerProc(GBSTMR* tmr, int ticks, void (*proc)(GBSTMR*)) {
  Phone& phone = Phone::current();
  // A missing timer or procedure is a fault rather than a silent no-op.
  if (!tmr || !proc) phone.fault("GBS_StartTimerProc without a timer or procedure");
  // A period of 0 or less waits for the next tick: a timer that re-arms itself from its own
  // procedure must not keep the phone at one instant for ever.
  phone.timers().start(tmr, uint32_t(ticks < 1 ? 1 : ticks), proc, phone.caller());
}
void svc_GBS_StopTimer(GBSTMR* tmr) { Phone::current().timers().stop(tmr); }
// Deleting a timer only stops it.
void svc_GBS_DelTimer(GBSTMR* tmr) { Phone::current().timers().stop(tmr); }
// Nonzero while the timer is armed and its procedure has not yet run.
int svc_IsTimerProc(GBSTMR* tmr) { return Phone::current().timers().pending(tmr); }

void svc_GetDateTime(TDate* date, TTime* time) { Phone::current().timers().date_time(date, time); }

int svc_AddKeybMsgHook(int (*hook)(int, int)) { return Phone::current().input().add_hook(hook, false); }
// The second argument picks the _end variant of the chain. A full chain refuses either form.
int svc_AddKeybMsgHook_end(int (*hook)(int, int)) { return Phone::current().input().add_hook(hook, true); }
void svc_RemoveKeybMsgHook(int (*hook)(int, int)) { Phone::current().input().remove_hook(hook); }
// These hand out the host's own hook services, so a program calling through the address reaches
// the same hook chain.
void* svc_AddKeybMsgHook_adr(void) { return reinterpret_cast<void*>(&svc_AddKeybMsgHook); }
void* svc_AddKeybMsgHook_end_adr(void) { return reinterpret_cast<void*>(&svc_AddKeybMsgHook_end); }
void* svc_RemoveKeybMsgHook_adr(void) { return reinterpret_cast<void*>(&svc_RemoveKeybMsgHook); }

int svc_ShowMSG(int flag, const char* text) {
  // A null text is shown as an empty message. Text arrives in CP1251 and is converted to UTF-16
  // for the widget.
  Phone::current().widgets().show_msg(flag, sim::utf16_from_cp1251(text ? text : ""));
  return 0;
}

int svc_isnewsgold(void) { return Phone::current().options().family == sim::Family::newsgold; }

}  // extern "C"
