// The NewSGOLD family's layouts of the task records.
#pragma once

#include "layout.h"
#include "tasks.h"

// The newer phone family keeps the same records with other layouts. A program built for both
// families fills or reads the layout of the family it runs on (isnewsgold).

// Message record: 32-bit sender and id.
struct GBS_MSG_NSG {
  int32_t pid_from;
  int32_t msg;
  int32_t submess;
  void* data0;
  void* data1;
};
FW_LAYOUT(GBS_MSG_NSG, 20);
FW_OFFSET(GBS_MSG_NSG, msg, 4);
FW_OFFSET(GBS_MSG_NSG, submess, 8);
FW_OFFSET(GBS_MSG_NSG, data0, 12);
FW_OFFSET(GBS_MSG_NSG, data1, 16);

// The GUI-destroyed message of the newer family.
#define MSG_GUI_DESTROYED_NSG 0x640E

// CSM descriptor: four zero words between the create and the close handler (60 bytes).
struct CSM_DESC_NSG {
  int (*onMessage)(CSM_RAM*, GBS_MSG*);
  void (*onCreate)(CSM_RAM*);
  int32_t zero[4];
  void (*onClose)(CSM_RAM*);
  int32_t datasize;
  int32_t statesize;
  const int* states;
  WSHDR maincsm_name;
};
FW_LAYOUT(CSM_DESC_NSG, 60);
FW_OFFSET(CSM_DESC_NSG, onCreate, 4);
FW_OFFSET(CSM_DESC_NSG, zero, 8);
FW_OFFSET(CSM_DESC_NSG, onClose, 24);
FW_OFFSET(CSM_DESC_NSG, datasize, 28);
FW_OFFSET(CSM_DESC_NSG, statesize, 32);
FW_OFFSET(CSM_DESC_NSG, states, 36);
FW_OFFSET(CSM_DESC_NSG, maincsm_name, 40);

// GUI record (64 bytes): one more word before the release function.
struct GUI_NSG {
  RECT* canvas;
  const GUI_METHODS* methods;
  void* definition;
  uint8_t state;
  uint8_t unk13[3];
  int32_t color1;
  int32_t color2;
  void* item_first;
  void* item_last;
  void (*data_mfree)(void*);
  int32_t unk36[3];
  int32_t flag30;
  int32_t unk52[3];
};
FW_LAYOUT(GUI_NSG, 64);
FW_OFFSET(GUI_NSG, methods, 4);
FW_OFFSET(GUI_NSG, state, 12);
FW_OFFSET(GUI_NSG, data_mfree, 32);
FW_OFFSET(GUI_NSG, flag30, 48);
