// The hook variant's CSM, readable by both phone families, and the frame descriptor through
// which the GUI methods (gui.cpp) and the unload (unload.cpp) call the program's hooks.
#include "hook_app.h"

#include "image.h"

static int SGOLD2;  // 1 on a NewSGOLD phone, from StartHookApp on

static const int hook_states = -11;
static uint16_t hook_name_body[140];
static RECT hook_canvas;
static uint8_t* buffer;
static int buffer_width, buffer_height;

// Kept in the NewSGOLD layout; StartHookApp rewrites it in the SGOLD layout on an SGOLD phone.
union FAMILY_CSM_DESC {
  CSM_DESC_NSG nsg;
  CSM_DESC sgold;
};

// --- the message record of the family ----------------------------------------------------------

static int MessageId(const GBS_MSG* msg) {
  return SGOLD2 ? reinterpret_cast<const GBS_MSG_NSG*>(msg)->msg : msg->msg;
}

static int MessageParam(const GBS_MSG* msg) {
  return SGOLD2 ? reinterpret_cast<const GBS_MSG_NSG*>(msg)->submess : msg->submess;
}

static void* MessageData0(const GBS_MSG* msg) {
  return SGOLD2 ? reinterpret_cast<const GBS_MSG_NSG*>(msg)->data0 : msg->data0;
}

// --- the buffer ----------------------------------------------------------------------------------

int HookAllocBuffer(int width, int height) {
  buffer = static_cast<uint8_t*>(malloc(width * height));
  if (!buffer) return 0;
  zeromem(buffer, width * height);
  buffer_width = width;
  buffer_height = height;
  return 1;
}

static void FreeBuffer(void) {
  mfree(buffer);
  buffer = nullptr;
}

// --- the GUI, through the frame descriptor -------------------------------------------------------

static void HookRedraw(GUI*) {
  if (hook_app.onredraw) hook_app.onredraw();
  if (hook_app.buffer == HOOK_BUFFER_SCREEN) {
    IMGHDR picture = {uint8_t(buffer_width), uint8_t(buffer_height), IMG_RGB332, buffer};
    ImageDraw(int(reinterpret_cast<intptr_t>(&picture)), 0, 0);
  }
}

static void HookGuiCreate(GUI*) {
  if (hook_app.oncreate) hook_app.oncreate();
}

static int HookKey(GUI*, GUI_MSG* msg) {
  if (!hook_app.onkey) return 0;
  return hook_app.onkey(MessageParam(msg->gbsmsg) & 0xFF, MessageId(msg->gbsmsg));
}

static void HookUnload(void) {
  if (hook_app.onexit) hook_app.onexit();
  FreeBuffer();
}

const APP_DESC app = {  // the hook variant names its own descriptor
    .canvas = CANVAS_FIXED,
    .gui_create = HookGuiCreate,
    .redraw = HookRedraw,
    .key = HookKey,
    .unload = HookUnload,
};

// --- the CSM -------------------------------------------------------------------------------------

// The GUI record is as large as the newer family's; its fields go where the phone's family reads
// them.
template <class Record>
static void FillGui(Record* gui) {
  gui->canvas = &hook_canvas;
  gui->methods = &gui_methods;
  gui->data_mfree = reinterpret_cast<void (*)(void*)>(mfree_adr());
  gui->flag30 = 2;
}

static void maincsm_oncreate(CSM_RAM* data) {
  if (hook_app.buffer == HOOK_BUFFER_SCREEN && !HookAllocBuffer(ScreenW(), ScreenH())) {
    data->state = CSM_STATE_CLOSE;
    return;
  }
  GUI* gui = static_cast<GUI*>(malloc(sizeof(GUI_NSG)));
  if (!gui) {
    data->state = CSM_STATE_CLOSE;
    return;
  }
  zeromem(gui, sizeof(GUI_NSG));
  if (SGOLD2)
    FillGui(reinterpret_cast<GUI_NSG*>(gui));
  else
    FillGui(gui);
  data->state = 0;
  data->unk1 = 0;
  reinterpret_cast<MAIN_CSM*>(data)->gui_id = CreateGUI(gui);
  if (hook_app.onstart) hook_app.onstart(buffer, buffer_width, buffer_height);
}

static int maincsm_onmessage(CSM_RAM* data, GBS_MSG* msg) {
  int destroyed = SGOLD2 ? MSG_GUI_DESTROYED_NSG : MSG_GUI_DESTROYED;
  if (MessageId(msg) == destroyed &&
      reinterpret_cast<intptr_t>(MessageData0(msg)) == reinterpret_cast<MAIN_CSM*>(data)->gui_id)
    data->state = CSM_STATE_CLOSE;
  return 1;
}

static void maincsm_onclose(CSM_RAM*) {
  if (hook_app.onclose) hook_app.onclose();
  if (hook_app.buffer == HOOK_BUFFER_SCREEN) FreeBuffer();
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
}

static FAMILY_CSM_DESC FAMILYCSM = {
    .nsg =
        {
            .onMessage = maincsm_onmessage,
            .onCreate = maincsm_oncreate,
            .zero = {0, 0, 0, 0},
            .onClose = maincsm_onclose,
            .datasize = sizeof(MAIN_CSM),
            .statesize = 1,
            .states = &hook_states,
            .maincsm_name = {.wsbody = hook_name_body,
                             .ws_malloc = WSHDR_MARK1,
                             .ws_mfree = WSHDR_MARK2,
                             .isbodyallocated = 0,
                             .maxlen = 139,
                             .unk1 = 0},
        },
};

// The older family reads the close handler, the sizes, the state table and the name right after
// the create handler: the whole tail moves up over the four zero words.
static void RewriteForSgold(void) {
  const CSM_DESC_NSG& nsg = FAMILYCSM.nsg;
  CSM_DESC sgold = {
      .onMessage = nsg.onMessage,
      .onCreate = nsg.onCreate,
      .onClose = nsg.onClose,
      .datasize = nsg.datasize,
      .statesize = nsg.statesize,
      .states = nsg.states,
      .maincsm_name = nsg.maincsm_name,
  };
  FAMILYCSM.sgold = sgold;
}

void StartHookApp(const RECT* canvas) {
  MAIN_CSM scratch;
  SGOLD2 = isnewsgold() ? 1 : 0;
  hook_canvas = *canvas;
  if (!SGOLD2) RewriteForSgold();
  WSHDR* name = SGOLD2 ? &FAMILYCSM.nsg.maincsm_name : &FAMILYCSM.sgold.maincsm_name;
  wsprintf(name, "%t", hook_app.name);
  CreateCSM(&FAMILYCSM.sgold, &scratch, 0);
}
