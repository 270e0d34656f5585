// The edit-control queue a program fills before it opens an input dialog.
#include "edit_queue.h"

#include "phone.h"

namespace sim {

bool edit_type_provided(int type) { return type == ECT_CAPTION || type == ECT_TEXT || type == ECT_READ_ONLY; }

EditQueue& edit_queue(Phone& phone, void* eq) {
  const HeapBlock* block = phone.heap().find(eq);
  auto* queue = static_cast<EditQueue*>(eq);
  if (!block || block->size != sizeof(EditQueue) || queue->magic != kEditQueueMagic)
    phone.fault("not an edit-control queue made by AllocEQueue");
  return *queue;
}

void drop_items(Heap& heap, EditQueue& queue) {
  free_edit_items(heap, queue.first);
  queue = EditQueue{queue.magic, nullptr, nullptr, 0};
}

}  // namespace sim
