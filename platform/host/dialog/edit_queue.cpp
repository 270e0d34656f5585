// The services that build an edit-control queue.
#include "edit_queue.h"

#include "phone.h"
#include "svc.h"

namespace sim {

namespace {
const uint32_t kQueueMagic = 0x45515545;  // "EQUE"

bool type_provided(int type) { return type == ECT_CAPTION || type == ECT_TEXT || type == ECT_READ_ONLY; }
}  // namespace

EditQueue& edit_queue(Phone& phone, void* eq) {
  const HeapBlock* block = phone.heap().find(eq);
  auto* queue = static_cast<EditQueue*>(eq);
  if (!block || block->size != sizeof(EditQueue) || queue->magic != kQueueMagic)
    phone.fault("not an edit-control queue made by AllocEQueue");
  return *queue;
}

void drop_items(Heap& heap, EditQueue& queue) {
  free_edit_items(heap, queue.first);
  queue = EditQueue{queue.magic, nullptr, nullptr, 0};
}

}  // namespace sim

using sim::Phone;

extern "C" {

// The queue lives on the phone's heap, accounted to the program, whatever allocator it names.
void* svc_AllocEQueue(void*, void*) {
  Phone& phone = Phone::current();
  auto* queue = static_cast<sim::EditQueue*>(phone.heap().alloc(sizeof(sim::EditQueue), phone.caller()));
  if (queue) *queue = sim::EditQueue{sim::kQueueMagic, nullptr, nullptr, 0};
  return queue;
}

void svc_PrepareEditControl(EDITCONTROL* ec) {
  if (!ec) Phone::current().fault("PrepareEditControl without a record");
  *ec = EDITCONTROL{};
}

// The record refers to ws until AddEditControlToEditQend copies the text.
void svc_ConstructEditControl(EDITCONTROL* ec, int type, int flags, const WSHDR* ws, int maxlen) {
  Phone& phone = Phone::current();
  if (!ec) phone.fault("ConstructEditControl without a record");
  if (!sim::type_provided(type))
    phone.fault("edit control type " + std::to_string(type) + " is not provided by the simulated phone");
  if (maxlen < 0 || maxlen > 0xFFFF) phone.fault("ConstructEditControl with maximum length " + std::to_string(maxlen));
  ec->type = uint8_t(type);
  ec->flags = flags;
  ec->maxlen = maxlen;
  ec->pWS = const_cast<WSHDR*>(ws);
}

// Returns the item's number (1 for the first), 0 when memory is short.
int svc_AddEditControlToEditQend(void* eq, EDITCONTROL* ec, void*) {
  Phone& phone = Phone::current();
  sim::EditQueue& queue = sim::edit_queue(phone, eq);
  if (!ec || !sim::type_provided(ec->type)) phone.fault("AddEditControlToEditQend with a record not constructed");
  sim::EditItem* item = sim::new_edit_item(phone.heap(), phone.caller(), sim::BlockKind::Block, *ec, ec->pWS);
  if (!item) return 0;
  (queue.last ? queue.last->next : queue.first) = item;
  queue.last = item;
  return ++queue.count;
}

}  // extern "C"
