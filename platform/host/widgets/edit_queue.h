// The edit-control queue a program fills before it opens an input dialog: its items in the
// order they were added. The queue and its items are the program's (accounted to it) until
// CreateInputTextDialog takes them.
#pragma once

#include <cstdint>

#include "edit_item.h"

namespace sim {

class Phone;

constexpr uint32_t kEditQueueMagic = 0x45515545;  // "EQUE"

// The item types the phone's dialogs show.
bool edit_type_provided(int type);

struct EditQueue {
  uint32_t magic;
  EditItem* first;
  EditItem* last;
  int32_t count;
};

// The queue behind a program's queue pointer; faults when it is none.
EditQueue& edit_queue(Phone& phone, void* eq);
// Frees the queue's items and leaves it empty.
void drop_items(Heap& heap, EditQueue& queue);

}  // namespace sim
