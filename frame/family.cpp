// The family's layouts of the message record, the CSM descriptor and the GUI record.
#include "family.h"

static int family = -1;

int IsNewSgold(void) {
  if (family < 0) family = isnewsgold() ? 1 : 0;
  return family;
}

static const GBS_MSG_NSG* nsg(const GBS_MSG* msg) { return reinterpret_cast<const GBS_MSG_NSG*>(msg); }

int MsgId(const GBS_MSG* msg) { return IsNewSgold() ? nsg(msg)->msg : msg->msg; }
int MsgParam(const GBS_MSG* msg) { return IsNewSgold() ? nsg(msg)->submess : msg->submess; }
int MsgKey(const GBS_MSG* msg) { return MsgParam(msg) & 0xFF; }
void* MsgData0(const GBS_MSG* msg) { return IsNewSgold() ? nsg(msg)->data0 : msg->data0; }
void* MsgData1(const GBS_MSG* msg) { return IsNewSgold() ? nsg(msg)->data1 : msg->data1; }

int IsGuiDestroyed(const GBS_MSG* msg, int gui_id) {
  int destroyed = IsNewSgold() ? MSG_GUI_DESTROYED_NSG : MSG_GUI_DESTROYED;
  return MsgId(msg) == destroyed && reinterpret_cast<intptr_t>(MsgData0(msg)) == gui_id;
}

// In the NewSGOLD layout the words after the create handler are zero; in the SGOLD layout the
// close handler is there. So the rewrite happens once, whoever asks first.
CSM_DESC* FamilyDescriptor(FAMILY_CSM_DESC* desc) {
  if (!IsNewSgold() && desc->nsg.zero[0] == 0) {
    const CSM_DESC_NSG nsg = desc->nsg;
    desc->sgold = CSM_DESC{
        .onMessage = nsg.onMessage,
        .onCreate = nsg.onCreate,
        .onClose = nsg.onClose,
        .datasize = nsg.datasize,
        .statesize = nsg.statesize,
        .states = nsg.states,
        .maincsm_name = nsg.maincsm_name,
    };
  }
  return &desc->sgold;
}

WSHDR* FamilyDescriptorName(FAMILY_CSM_DESC* desc) {
  FamilyDescriptor(desc);
  return IsNewSgold() ? &desc->nsg.maincsm_name : &desc->sgold.maincsm_name;
}

void SetFamilyDescriptorSize(FAMILY_CSM_DESC* desc, int datasize) {
  FamilyDescriptor(desc);
  if (IsNewSgold())
    desc->nsg.datasize = datasize;
  else
    desc->sgold.datasize = datasize;
}

template <class Record>
static void Fill(Record* gui, RECT* canvas, const GUI_METHODS* methods) {
  gui->canvas = canvas;
  gui->methods = methods;
  gui->data_mfree = reinterpret_cast<void (*)(void*)>(mfree_adr());
  gui->flag30 = 2;
}

void FillFamilyGui(GUI* gui, RECT* canvas, const GUI_METHODS* methods) {
  zeromem(gui, sizeof(FAMILY_GUI));
  if (IsNewSgold())
    Fill(reinterpret_cast<GUI_NSG*>(gui), canvas, methods);
  else
    Fill(gui, canvas, methods);
}
