// One image runs on both phone families. Their firmware reads three records in other layouts
// (records.h: the CSM descriptor, the message record, the GUI record). The frame makes the
// descriptors and GUI records in the layout of the phone it runs on; program code reads every
// message through the functions below and never through the record's own fields.
#pragma once

#include <firmware.h>

// 1 on a NewSGOLD phone, 0 on SGOLD (asked once, then kept).
int IsNewSgold(void);

int MsgId(const GBS_MSG* msg);
// The parameter; a key message carries the key code in its low byte (MsgKey).
int MsgParam(const GBS_MSG* msg);
int MsgKey(const GBS_MSG* msg);
void* MsgData0(const GBS_MSG* msg);
void* MsgData1(const GBS_MSG* msg);
// 1 for the message that tells a CSM its GUI `gui_id` is gone (152, or 0x640E on NewSGOLD).
int IsGuiDestroyed(const GBS_MSG* msg, int gui_id);

// A CSM descriptor kept in the NewSGOLD layout; FamilyDescriptor rewrites it once in the SGOLD
// layout on an SGOLD phone (the tail moves up over the four zero words).
union FAMILY_CSM_DESC {
  CSM_DESC_NSG nsg;
  CSM_DESC sgold;
};
FW_LAYOUT(FAMILY_CSM_DESC, 60);

// The descriptor to hand CreateCSM on this phone.
CSM_DESC* FamilyDescriptor(FAMILY_CSM_DESC* desc);
// Its name header and instance size, wherever the phone's layout keeps them.
WSHDR* FamilyDescriptorName(FAMILY_CSM_DESC* desc);
void SetFamilyDescriptorSize(FAMILY_CSM_DESC* desc, int datasize);

// A GUI record as large as the larger family's; FillFamilyGui writes its fields where this
// phone's firmware reads them.
typedef GUI_NSG FAMILY_GUI;
void FillFamilyGui(GUI* gui, RECT* canvas, const GUI_METHODS* methods);
