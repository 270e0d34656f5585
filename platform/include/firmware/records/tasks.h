// The interface task's records: messages, CSMs and their queue, GUIs and their methods, timers.
#pragma once

#include "layout.h"
#include "text.h"
#include "geometry.h"

// Message record of the interface task (SGOLD layout).
struct GBS_MSG {
  int16_t pid_from;
  int16_t msg;
  int32_t submess;
  void* data0;
  void* data1;
};
FW_LAYOUT(GBS_MSG, 16);
FW_OFFSET(GBS_MSG, msg, 2);
FW_OFFSET(GBS_MSG, submess, 4);
FW_OFFSET(GBS_MSG, data0, 8);
FW_OFFSET(GBS_MSG, data1, 12);

// The command record of message 1010 (MSG_IPC), static in the sender; the message's first data
// word points to it and its parameter is the command. Every CSM sees the message; the one whose
// name is name_to acts.
struct IPC_REQ {
  const char* name_to;
  const char* name_from;
  void* data;
};
FW_LAYOUT(IPC_REQ, 12);
FW_OFFSET(IPC_REQ, name_from, 4);
FW_OFFSET(IPC_REQ, data, 8);

// What a GUI key method receives.
struct GUI_MSG {
  int16_t unk0;
  int16_t keys;
  GBS_MSG* gbsmsg;
};
FW_LAYOUT(GUI_MSG, 8);
FW_OFFSET(GUI_MSG, gbsmsg, 4);

// Linked list head as the firmware keeps it.
struct LLQ {
  void* first;
  void* last;
  void (*data_mfree)(void*);
};
FW_LAYOUT(LLQ, 12);

struct CSM_RAM;

// CSM descriptor with its name header (44 bytes).
struct CSM_DESC {
  int (*onMessage)(CSM_RAM*, GBS_MSG*);
  void (*onCreate)(CSM_RAM*);
  void (*onClose)(CSM_RAM*);
  int32_t datasize;
  int32_t statesize;
  const int* states;
  WSHDR maincsm_name;
};
FW_LAYOUT(CSM_DESC, 44);
FW_OFFSET(CSM_DESC, onCreate, 4);
FW_OFFSET(CSM_DESC, onClose, 8);
FW_OFFSET(CSM_DESC, datasize, 12);
FW_OFFSET(CSM_DESC, statesize, 16);
FW_OFFSET(CSM_DESC, states, 20);
FW_OFFSET(CSM_DESC, maincsm_name, 24);

// CSM instance record: the firmware's part (40 bytes, a background daemon's whole record).
struct CSM_RAM {
  CSM_RAM* next;
  CSM_RAM* prev;
  const CSM_DESC* constr;
  int32_t id;
  int32_t state;
  int32_t unk1;
  int32_t unk2;
  LLQ gui_ll;
};
FW_LAYOUT(CSM_RAM, 40);
FW_OFFSET(CSM_RAM, constr, 8);
FW_OFFSET(CSM_RAM, id, 12);
FW_OFFSET(CSM_RAM, state, 16);
FW_OFFSET(CSM_RAM, unk1, 20);
FW_OFFSET(CSM_RAM, gui_ll, 28);

// Instance record of a CSM that owns a GUI (44 bytes).
struct MAIN_CSM {
  CSM_RAM csm;
  int32_t gui_id;
};
FW_LAYOUT(MAIN_CSM, 44);
FW_OFFSET(MAIN_CSM, gui_id, 40);

#define CSM_STATE_CLOSE (-3)

// A list of records whose first two words link them (next, previous): first and last record.
struct LLIST {
  void* first;
  void* last;
};
FW_LAYOUT(LLIST, 8);

struct GUI;

// An entry of a CSM's GUI list (gui_ll): the GUIs of the CSM in the order they were made.
struct GUI_LL_ENTRY {
  GUI_LL_ENTRY* next;
  GUI_LL_ENTRY* prev;
  GUI* gui;
  int32_t id;
};
FW_LAYOUT(GUI_LL_ENTRY, 16);
FW_OFFSET(GUI_LL_ENTRY, gui, 8);
FW_OFFSET(GUI_LL_ENTRY, id, 12);

// The CSM queue: the CSM whose message is being processed, the list of CSMs (bottom first), and
// the commands the firmware runs on the queue once the current handler has returned.
struct CSMQ {
  int32_t id;
  CSM_RAM* current_msg_processing_csm;
  LLQ csm;
  LLIST cmd;
};
FW_LAYOUT(CSMQ, 28);
FW_OFFSET(CSMQ, current_msg_processing_csm, 4);
FW_OFFSET(CSMQ, csm, 8);
FW_OFFSET(CSMQ, cmd, 20);

struct CSMQ_CMD;
typedef int (*CSMQ_CMD_PROC)(CSMQ* queue, CSMQ_CMD* cmd);

// A queue command (allocated by the sender with malloc; the firmware frees it after running it).
// The firmware reads `kind` and `proc`; the words after them are the sender's own.
struct CSMQ_CMD {
  CSMQ_CMD* next;
  CSMQ_CMD* prev;
  uint8_t kind;  // CSMQ_CMD_PROCEDURE
  uint8_t pad[3];
  int32_t word12;
  CSMQ_CMD_PROC proc;
  int32_t word20;
  int32_t word24;
};
FW_LAYOUT(CSMQ_CMD, 28);
FW_OFFSET(CSMQ_CMD, kind, 8);
FW_OFFSET(CSMQ_CMD, word12, 12);
FW_OFFSET(CSMQ_CMD, proc, 16);
FW_OFFSET(CSMQ_CMD, word20, 20);
FW_OFFSET(CSMQ_CMD, word24, 24);
#define CSMQ_CMD_PROCEDURE 5  // run proc(queue, command)

struct CSMROOT {
  int32_t unk0;
  int32_t idle_id;
  CSMQ* csm_q;
};
FW_LAYOUT(CSMROOT, 12);
FW_OFFSET(CSMROOT, idle_id, 4);
FW_OFFSET(CSMROOT, csm_q, 8);

struct GUI;

// GUI method table, called by slot.
struct GUI_METHODS {
  void (*OnRedraw)(GUI*);
  void (*onCreate)(GUI*, void* (*)(int));
  void (*onClose)(GUI*, void (*)(void*));
  void (*onFocus)(GUI*, void* (*)(int), void (*)(void*));
  void (*onUnfocus)(GUI*, void (*)(void*));
  int (*OnKey)(GUI*, GUI_MSG*);
  void* slot6;
  void (*onDestroy)(GUI*, void (*)(void*));
  int (*method8)(void);
  int (*method9)(void);
  void* slot10;
};
FW_LAYOUT(GUI_METHODS, 44);
FW_OFFSET(GUI_METHODS, OnKey, 20);
FW_OFFSET(GUI_METHODS, onDestroy, 28);

// GUI record (SGOLD layout, 60 bytes).
struct GUI {
  RECT* canvas;
  const GUI_METHODS* methods;
  void* definition;
  uint8_t state;
  uint8_t unk13[3];
  int32_t color1;
  void* item_first;
  void* item_last;
  void (*data_mfree)(void*);
  int32_t unk32[3];
  int32_t flag30;
  int32_t unk48[3];
};
FW_LAYOUT(GUI, 60);
FW_OFFSET(GUI, methods, 4);
FW_OFFSET(GUI, state, 12);
FW_OFFSET(GUI, data_mfree, 28);
FW_OFFSET(GUI, flag30, 44);

#define GUI_STATE_CLOSED 0
#define GUI_STATE_CREATED 1
#define GUI_STATE_FOCUSED 2

// Timer record; the firmware keeps its own state in it.
struct GBSTMR {
  int32_t param[6];
};
FW_LAYOUT(GBSTMR, 24);
