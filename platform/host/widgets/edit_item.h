// An item of an input dialog, or of an edit-control queue waiting for one: the control record
// and its own copy of the text, in one block of the phone's heap (the body follows the record).
#pragma once

#include <cstdint>
#include <string_view>

#include <firmware/records.h>

#include "heap/heap.h"

namespace sim {

struct EditItem {
  EDITCONTROL rec;  // rec.pWS points at ws
  WSHDR ws;         // capacity rec.maxlen
  EditItem* next;   // in a queue

  bool editable() const { return rec.type == ECT_TEXT; }
  bool focusable() const { return rec.type == ECT_TEXT || rec.type == ECT_READ_ONLY; }
};

// A copy of rec with the text of `text` (cut at rec.maxlen), accounted to `owner`; nullptr when
// the heap says no.
EditItem* new_edit_item(Heap& heap, int owner, BlockKind kind, const EDITCONTROL& rec, const WSHDR* text);
// Frees a chain of items.
void free_edit_items(Heap& heap, EditItem* first);

}  // namespace sim
