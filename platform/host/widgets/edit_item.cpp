/*
 * Makes edit items as single heap blocks with the text buffer right after the struct, and frees
 * chains of them.
 */
#include "edit_item.h"

#include "text/wide.h"

namespace sim {

EditItem* new_edit_item(Heap& heap, int owner, BlockKind kind, const EDITCONTROL& rec, const WSHDR* text) {
  // Room for maxlen units plus one more: maxlen 10 gives the struct plus 11 uint16 units.
  size_t size = sizeof(EditItem) + (size_t(rec.maxlen) + 1) * sizeof(uint16_t);
  auto* item = static_cast<EditItem*>(heap.alloc(size, owner, kind));
  if (!item) return nullptr;
  item->rec = rec;
  ws_init_local(&item->ws, reinterpret_cast<uint16_t*>(item + 1), uint16_t(rec.maxlen));
  ws_assign(&item->ws, ws_text(text));
  // pWS now points at the item's own copy, not at the caller's text.
  item->rec.pWS = &item->ws;
  item->next = nullptr;
  return item;
}

void free_edit_items(Heap& heap, EditItem* first) {
  while (first) {
    // next is read before the block holding it is released.
    EditItem* next = first->next;
    heap.release(first);
    first = next;
  }
}

}  // namespace sim
