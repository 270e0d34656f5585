// Services of the interface task: CSMs, GUIs, messages, worker jobs, the scheduler lock.
#include <cstdarg>

#include <firmware/constants.h>

#include "phone.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "variadic_services.h"

using sim::Phone;

namespace {
// The phone is looked up on every call, so each service acts on whichever phone is current at that
// moment.
sim::Tasks& tasks() { return Phone::current().tasks(); }
}  // namespace

// The data words are read whether or not the sender passed them, as the firmware does.
void svc_GBS_SendMessage_args(int cepid, int msg, sim::ArgSource& rest) {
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

// Only the descriptor is used; the other two arguments are ignored.
int svc_CreateCSM(const CSM_DESC* desc, void*, int) { return tasks().create_csm(desc); }
CSM_RAM* svc_FindCSMbyID(int id) { return tasks().find_csm(id); }
// The queue argument is ignored, and the id is searched for in the interface task's whole queue.
CSM_RAM* svc_FindCSM(CSMQ*, int id) { return tasks().find_csm(id); }
void svc_TopGUILeave(void) { tasks().top_gui_leave(); }
void svc_TopGUIEnter(int id) { tasks().top_gui_enter(id); }
CSMROOT* svc_CSM_root(void) { return tasks().root(); }

void svc_CloseCSM(int id) {
  // This only marks the CSM; close_marked closes it after the running handler or job returns. An
  // unknown id does nothing.
  if (CSM_RAM* csm = tasks().find_csm(id)) csm->state = CSM_STATE_CLOSE;
}

int svc_CreateGUI(GUI* gui) { return tasks().create_gui(gui); }
void svc_GeneralFunc_flag1(int id, int) { tasks().close_gui(id); }
// With no GUI the top id is 0, which matches no GUI, so nothing closes.
void svc_GeneralFuncF1(int) { tasks().close_gui(tasks().top_gui_id()); }
// Id 0 is never on top, because top_gui_id returns 0 when no GUI exists.
int svc_IsGuiOnTop(int id) { return id != 0 && tasks().top_gui_id() == id; }
GUI* svc_GetTopGUI(void) { return tasks().top_gui(); }

void* svc_FindGUIbyId(int id, CSM_RAM** csm) {
  GUI* gui = tasks().find_gui(id);
  // The owner is reported as null when the id matches no GUI.
  if (csm) *csm = gui ? tasks().csm_of_gui(id) : nullptr;
  return gui;
}

void svc_PendedRedrawGUI(void) { tasks().pend_redraw(); }
void svc_REDRAW(void) { tasks().request_redraw(); }
void svc_DirectRedrawGUI(void) { tasks().redraw_now(); }
// The id is ignored, and the whole stack redraws.
void svc_DirectRedrawGUI_ID(int) { tasks().redraw_now(); }
void svc_DisableIDLETMR(void) { tasks().disable_idle_timer(); }

void svc_GBS_SendMessage(int cepid, int msg, ...) {
  va_list ap;
  va_start(ap, msg);
  sim::VaArgs rest(ap);
  va_end(ap);
  svc_GBS_SendMessage_args(cepid, msg, rest);
}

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
  // An unlock at depth 0 faults instead of letting the depth go below zero.
  if (!tasks().unlock()) Phone::current().fault("UnlockSched without LockSched");
}

}  // extern "C"
