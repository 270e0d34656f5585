// Taskolo: the task switcher. A resident idle-screen hook with a keyboard hook; the task list is a
// firmware menu in a CSM of its own, opened on demand. Shared state of its modules.
#pragma once

#include "frame/frame.h"

#define TASKOLO_NAME "Taskolo"

// --- the name list (names.cpp) ------------------------------------------------------------------

// One entry of the task list. The CSM is kept by id and looked up when used: it may close while
// the list is shown.
struct NAMELIST {
  NAMELIST* next;
  WSHDR* name;
  int csm_id;
  int is_daemon;
};

extern char csm_text[32768];
extern char mmenu_hdr_txt[32];
extern int show_daemons;

void ClearNL(void);
NAMELIST* get_nlitem(int index);
// Reads the names file into csm_text (an empty text when it cannot be read).
void LoadNamesFile(void);
// Rebuilds the list from the queue and the header text; the number of entries.
int GetNumberOfDialogs(void);
const char* find_name(const CSM_RAM* csm);

// --- the queue (reorder.cpp) --------------------------------------------------------------------

// The CSM programs are sent behind: kept by id, the idle CSM's previous CSM when it is gone.
void RememberUnderIdle(void);
CSM_RAM* UnderIdle(void);
int IdleCsmId(void);
CSM_RAM* TopCsm(void);
// Queues the reorder that brings CSM `id` forward, up to just below CSM `keep` (-1: the top).
void CSMtoTop(int id, int keep);
void LLaddToEnd(LLIST* list, void* item);
int do_CSMtoTop(CSMQ* queue, CSMQ_CMD* cmd);

// --- the task list (tasklist.cpp) ---------------------------------------------------------------

extern int my_csm_id;
// Reloads the settings and opens the task list unless it is open.
void ShowMenu(void);
int TaskListIsOpen(void);
// Closes the task list when it is not the top CSM any more.
void CloseTaskListUnlessOnTop(void);

// --- bookmarks (bookmarks.cpp) ------------------------------------------------------------------

const char* bm_name(int index);
const char* bm_file(int index);
int RunBM(int index);
void ShowBMmenu(void);

// --- activation (keys.cpp) ----------------------------------------------------------------------

void ResetGestures(void);
int my_keyhook(int key, int msg);
// Message 439 turned into key messages for key 99; 1 when it was.
int TranslateKey99(const GBS_MSG* msg);
