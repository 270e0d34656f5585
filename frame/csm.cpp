// The program's CSM: one descriptor for both shapes. A screen application's instance record
// carries its GUI id (44 bytes); a background daemon's does not (40 bytes).
#include "frame.h"

const int minus11 = -11;
uint16_t maincsm_name_body[140];
int MAINCSM_ID;
int MAINGUI_ID;
RECT Canvas = {0, 0, 132, 176};

static bool is_daemon;  // set by StartDaemon: the CSM has no GUI

static void ShowNoMemory(void) { ShowMSG(1, app.no_memory ? app.no_memory : NOT_ENOUGH_MEMORY); }

// The screen could not be made: the CSM closes at once, which unloads the program.
static void RefuseStart(CSM_RAM* data) {
  // A daemon has no screen, so it closes without a message box; setting CSM_STATE_CLOSE ends the
  // CSM, and its onClose then unloads a non-resident program.
  if (!is_daemon) ShowNoMemory();
  data->state = CSM_STATE_CLOSE;
}

static int CreateScreen(void) {
  // A program's own screen_create replaces the default family GUI. Either way a 0 id means
  // failure. With CANVAS_SCREEN on a 240x320 display, Canvas becomes 0,0,240,320 before the GUI
  // takes it.
  if (app.screen_create) return app.screen_create();
  GUI* gui = static_cast<GUI*>(malloc(sizeof(FAMILY_GUI)));
  if (!gui) return 0;
  if (app.canvas == CANVAS_SCREEN) {
    Canvas.x2 = int16_t(ScreenW());
    Canvas.y2 = int16_t(ScreenH());
  }
  FillFamilyGui(gui, &Canvas, &gui_methods);
  return CreateGUI(gui);
}

static void maincsm_oncreate(CSM_RAM* data) {
  // The csm_create hook runs for daemons too, before the daemon return below, and can refuse the
  // start.
  if (app.csm_create && !app.csm_create(data)) {
    RefuseStart(data);
    return;
  }
  if (is_daemon) return;
  data->state = 0;
  data->unk1 = 0;
  int id = CreateScreen();
  if (!id) {
    RefuseStart(data);
    return;
  }
  // The id is kept both in the 44-byte instance record, for onmessage, and in MAINGUI_ID.
  reinterpret_cast<MAIN_CSM*>(data)->gui_id = MAINGUI_ID = id;
}

static int maincsm_onmessage(CSM_RAM* data, GBS_MSG* msg) {
  // When its GUI is destroyed the CSM is marked to close, yet app.message still receives the same
  // message; without a handler the result is 1.
  if (!is_daemon && IsGuiDestroyed(msg, reinterpret_cast<MAIN_CSM*>(data)->gui_id))
    data->state = CSM_STATE_CLOSE;
  return app.message ? app.message(data, msg) : 1;
}

static void maincsm_onclose(CSM_RAM* data) {
  if (app.csm_close) app.csm_close(data);
  if (!app.resident) SUBPROC(reinterpret_cast<void*>(ElfKiller));
}

FAMILY_CSM_DESC MAINCSM = {
    .nsg =
        {
            .onMessage = maincsm_onmessage,
            .onCreate = maincsm_oncreate,
            .zero = {0, 0, 0, 0},
            .onClose = maincsm_onclose,
            .datasize = sizeof(MAIN_CSM),
            .statesize = 1,
            .states = &minus11,
            .maincsm_name = {.wsbody = maincsm_name_body,
                             .ws_malloc = WSHDR_MARK1,
                             .ws_mfree = WSHDR_MARK2,
                             .isbodyallocated = 0,
                             .maxlen = 139,
                             .unk1 = 0},
        },
};

// The name goes into maincsm_name_body, which holds at most 139 characters (maxlen).
void UpdateCSMname(void) { wsprintf(FamilyDescriptorName(&MAINCSM), "%t", app.name); }

void StartFailed(void) {
  ShowNoMemory();
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
}

void StartScreenApp(void) {
  MAIN_CSM scratch;
  UpdateCSMname();
  MAINCSM_ID = CreateCSM(FamilyDescriptor(&MAINCSM), &scratch, 0);
  // A resident program stays: only this opening of its screen failed.
  if (!MAINCSM_ID) {
    if (app.resident)
      ShowNoMemory();
    else
      StartFailed();
  }
}

void StartDaemon(void) {
  CSM_RAM scratch;
  is_daemon = true;
  // Daemon instance records are 40 bytes, with no gui_id, so datasize is shrunk to CSM_RAM before
  // creating.
  SetFamilyDescriptorSize(&MAINCSM, sizeof(CSM_RAM));
  UpdateCSMname();
  LockSched();
  CSMQ* queue = CSM_root()->csm_q;
  CSM_RAM* processing = queue->current_msg_processing_csm;
  // The queue's first CSM is made the one processing messages during CreateCSM, and the previous
  // one is restored afterwards, all between LockSched and UnlockSched.
  queue->current_msg_processing_csm = static_cast<CSM_RAM*>(queue->csm.first);
  MAINCSM_ID = CreateCSM(FamilyDescriptor(&MAINCSM), &scratch, 0);
  queue->current_msg_processing_csm = processing;
  UnlockSched();
  if (!MAINCSM_ID) SUBPROC(reinterpret_cast<void*>(ElfKiller));
}
