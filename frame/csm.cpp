// The program's CSM: one descriptor for both shapes. A screen application's instance record
// carries its GUI id (44 bytes); a background daemon's does not (40 bytes).
#include "frame.h"

const int minus11 = -11;
uint16_t maincsm_name_body[140];
int MAINCSM_ID;
int MAINGUI_ID;
RECT Canvas = {0, 0, 132, 176};

static bool owns_gui(const CSM_RAM* data) { return data->constr->datasize == sizeof(MAIN_CSM); }

static void maincsm_oncreate(CSM_RAM* data) {
  if (!owns_gui(data)) {
    if (app.csm_create) app.csm_create(data);
    return;
  }
  MAIN_CSM* csm = reinterpret_cast<MAIN_CSM*>(data);
  data->state = 0;
  data->unk1 = 0;
  if (app.screen_create) {
    int id = app.screen_create();
    if (id)
      csm->gui_id = MAINGUI_ID = id;
    else
      data->state = CSM_STATE_CLOSE;
    return;
  }
  GUI* gui = static_cast<GUI*>(malloc(sizeof(GUI)));
  if (!gui) {
    // No memory for the screen: close at once, which unloads the program.
    data->state = CSM_STATE_CLOSE;
    return;
  }
  zeromem(gui, sizeof(GUI));
  if (app.canvas == CANVAS_SCREEN) {
    Canvas.x2 = int16_t(ScreenW());
    Canvas.y2 = int16_t(ScreenH());
  }
  gui->canvas = &Canvas;
  gui->methods = &gui_methods;
  gui->data_mfree = reinterpret_cast<void (*)(void*)>(mfree_adr());
  gui->flag30 = 2;
  csm->gui_id = MAINGUI_ID = CreateGUI(gui);
}

static int maincsm_onmessage(CSM_RAM* data, GBS_MSG* msg) {
  if (owns_gui(data) && msg->msg == MSG_GUI_DESTROYED &&
      reinterpret_cast<intptr_t>(msg->data0) == reinterpret_cast<MAIN_CSM*>(data)->gui_id)
    data->state = CSM_STATE_CLOSE;
  if (app.message) app.message(data, msg);
  return 1;
}

static void maincsm_onclose(CSM_RAM* data) {
  if (app.csm_close) app.csm_close(data);
  if (!app.resident) SUBPROC(reinterpret_cast<void*>(ElfKiller));
}

CSM_DESC MAINCSM = {
    .onMessage = maincsm_onmessage,
    .onCreate = maincsm_oncreate,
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
};

void UpdateCSMname(void) { wsprintf(&MAINCSM.maincsm_name, "%t", app.name); }

void StartScreenApp(void) {
  MAIN_CSM scratch;
  UpdateCSMname();
  MAINCSM_ID = CreateCSM(&MAINCSM, &scratch, 0);
}

void StartDaemon(void) {
  CSM_RAM scratch;
  MAINCSM.datasize = sizeof(CSM_RAM);
  UpdateCSMname();
  LockSched();
  CSMQ* queue = CSM_root()->csm_q;
  CSM_RAM* processing = queue->current_msg_processing_csm;
  queue->current_msg_processing_csm = static_cast<CSM_RAM*>(queue->csm.first);
  MAINCSM_ID = CreateCSM(&MAINCSM, &scratch, 0);
  queue->current_msg_processing_csm = processing;
  UnlockSched();
}
