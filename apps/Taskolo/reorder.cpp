// Bringing a CSM forward: a command queued on the CSM queue, which the firmware runs once the
// current handler has returned. The CSMs above the target go just above under_idle, that is
// behind the idle screen, keeping their order.
#include "taskolo.h"

#define CMD_KIND_PROCEDURE 5
#define MSG_CSMS_REORDERED 147
#define REORDER_DATA 30002

// The record as Taskolo fills it (the firmware reads kind and proc).
struct TOTOP_CMD {
  CSMQ_CMD* next;
  CSMQ_CMD* prev;
  uint8_t kind;
  uint8_t pad[3];
  int keep;
  CSMQ_CMD_PROC proc;
  CSMQ* queue;
  int id;
};
FW_LAYOUT(TOTOP_CMD, 28);
FW_OFFSET(TOTOP_CMD, kind, 8);
FW_OFFSET(TOTOP_CMD, keep, 12);
FW_OFFSET(TOTOP_CMD, proc, 16);
FW_OFFSET(TOTOP_CMD, queue, 20);
FW_OFFSET(TOTOP_CMD, id, 24);

static int under_idle_id;

int IdleCsmId(void) { return CSM_root()->idle_id; }

static CSMQ* Queue(void) { return CSM_root()->csm_q; }

CSM_RAM* TopCsm(void) { return static_cast<CSM_RAM*>(Queue()->csm.last); }

static CSM_RAM* IdleCsmPrev(void) {
  CSM_RAM* idle = FindCSMbyID(IdleCsmId());
  return idle ? idle->prev : nullptr;
}

void RememberUnderIdle(void) {
  CSM_RAM* under = IdleCsmPrev();
  under_idle_id = under ? under->id : 0;
}

CSM_RAM* UnderIdle(void) {
  if (CSM_RAM* under = under_idle_id ? FindCSMbyID(under_idle_id) : nullptr) return under;
  RememberUnderIdle();
  return under_idle_id ? FindCSMbyID(under_idle_id) : nullptr;
}

void LLaddToEnd(LLIST* list, void* item) {
  auto* cmd = static_cast<CSMQ_CMD*>(item);
  cmd->next = nullptr;
  cmd->prev = static_cast<CSMQ_CMD*>(list->last);
  if (cmd->prev)
    cmd->prev->next = cmd;
  else
    list->first = cmd;
  list->last = cmd;
}

void CSMtoTop(int id, int keep) {
  CSMQ* queue = Queue();
  if (id == keep || !FindCSM(queue, id)) return;
  auto* cmd = static_cast<TOTOP_CMD*>(malloc(sizeof(TOTOP_CMD)));
  if (!cmd) return;
  zeromem(cmd, sizeof(TOTOP_CMD));
  cmd->kind = CMD_KIND_PROCEDURE;
  cmd->keep = keep;
  cmd->proc = do_CSMtoTop;
  cmd->queue = queue;
  cmd->id = id;
  LLaddToEnd(&queue->cmd, cmd);
}

static void Unlink(CSMQ* queue, CSM_RAM* csm) {
  if (csm->prev)
    csm->prev->next = csm->next;
  else
    queue->csm.first = csm->next;
  if (csm->next)
    csm->next->prev = csm->prev;
  else
    queue->csm.last = csm->prev;
}

static void InsertAbove(CSMQ* queue, CSM_RAM* csm, CSM_RAM* below) {
  csm->prev = below;
  csm->next = below->next;
  below->next = csm;
  if (csm->next)
    csm->next->prev = csm;
  else
    queue->csm.last = csm;
}

// Whether `csm` lies above `base` in the queue.
static int IsAbove(CSM_RAM* csm, CSM_RAM* base) {
  for (CSM_RAM* c = base->next; c; c = c->next)
    if (c == csm) return 1;
  return 0;
}

int do_CSMtoTop(CSMQ* queue, CSMQ_CMD* record) {
  auto* cmd = reinterpret_cast<TOTOP_CMD*>(record);
  CSM_RAM* under = UnderIdle();
  CSM_RAM* kept = FindCSM(queue, cmd->keep);
  CSM_RAM* target = FindCSM(queue, cmd->id);
  if (!under || !target || target == under || target == kept) return 1;
  // Only a target between under_idle and the kept CSM can be reached by moving the CSMs above
  // it; any other would have the loop below run for ever.
  if (!IsAbove(target, under) || (kept && !IsAbove(kept, target))) return 1;
  CSM_RAM* front = kept ? kept->prev : static_cast<CSM_RAM*>(queue->csm.last);
  if (front == target) return 1;
  TopGUILeave();
  // Taken from the front down, each just above under_idle: the moved CSMs keep their order.
  while ((front = kept ? kept->prev : static_cast<CSM_RAM*>(queue->csm.last)) != target) {
    Unlink(queue, front);
    InsertAbove(queue, front, under);
  }
  auto* top = static_cast<CSM_RAM*>(queue->csm.last);
  if (auto* last = static_cast<GUI_LL_ENTRY*>(top->gui_ll.last)) TopGUIEnter(last->id);
  GBS_SendMessage(MMI_CEPID, MSG_CSMS_REORDERED, 0, reinterpret_cast<void*>(REORDER_DATA), 0);
  return 1;
}
