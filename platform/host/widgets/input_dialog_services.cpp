// The input dialog's services and those of the edit-control queue; conventions in input_dialog.h.
#include <algorithm>

#include "widgets/edit_queue.h"
#include "widgets/input_dialog.h"
#include "phone.h"
#include "screen/screen.h"
#include "svc.h"
#include "tasks/tasks.h"
#include "text/wide.h"

using sim::Phone;

extern "C" {

// The queue lives on the phone's heap, accounted to the program, whatever allocator it names.
void* svc_AllocEQueue(void*, void*) {
  Phone& phone = Phone::current();
  auto* queue = static_cast<sim::EditQueue*>(phone.heap().alloc(sizeof(sim::EditQueue), phone.caller()));
  if (queue) *queue = sim::EditQueue{sim::kEditQueueMagic, nullptr, nullptr, 0};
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
  if (!sim::edit_type_provided(type))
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
  if (!ec || !sim::edit_type_provided(ec->type)) phone.fault("AddEditControlToEditQend with a record not constructed");
  sim::EditItem* item = sim::new_edit_item(phone.heap(), phone.caller(), sim::BlockKind::Block, *ec, ec->pWS);
  if (!item) return 0;
  (queue.last ? queue.last->next : queue.first) = item;
  queue.last = item;
  return ++queue.count;
}


int svc_CreateInputTextDialog(const INPUTDIA_DESC* desc, const HEADER_DESC* hdr, void* eq, int do_mfree,
                              void* user_pointer) {
  Phone& phone = Phone::current();
  if (!desc) phone.fault("CreateInputTextDialog without a description");
  sim::EditQueue& queue = sim::edit_queue(phone, eq);
  int id = sim::open_input_dialog(phone, desc, hdr, queue, user_pointer);
  // The items are left in the queue only when the dialog could not be made.
  if (do_mfree) {
    sim::drop_items(phone.heap(), queue);
    phone.heap().release(&queue);
  }
  return id;
}

int svc_ExtractEditControl(void* gui, int n, EDITCONTROL* ec) {
  Phone& phone = Phone::current();
  sim::InputDialog& d = sim::input_dialog(phone, gui, "ExtractEditControl");
  sim::EditItem* item = d.item(n - 1);
  if (!item) return 0;
  if (!ec) phone.fault("ExtractEditControl without a record");
  *ec = item->rec;
  return 1;
}

int svc_StoreEditControl(void* gui, int n, EDITCONTROL* ec) {
  Phone& phone = Phone::current();
  sim::InputDialog& d = sim::input_dialog(phone, gui, "StoreEditControl");
  sim::EditItem* item = d.item(n - 1);
  if (!item) return 0;
  if (!ec) phone.fault("StoreEditControl without a record");
  if (ec->pWS != &item->ws) sim::ws_assign(&item->ws, sim::ws_text(ec->pWS));
  if (n - 1 == d.focus) d.cursor = std::min(d.cursor, sim::ws_length(&item->ws));
  sim::scroll_to_focus(d, phone.screen());
  phone.tasks().pend_redraw();
  return 1;
}

int svc_EDIT_GetCursorPos(void* gui) {
  sim::InputDialog& d = sim::input_dialog(Phone::current(), gui, "EDIT_GetCursorPos");
  return d.focused() ? d.cursor + 1 : 0;
}

void* svc_EDIT_GetUserPointer(void* gui) {
  return sim::input_dialog(Phone::current(), gui, "EDIT_GetUserPointer").user_pointer;
}

void svc_SetSoftKey(void* gui, SOFTKEY_DESC* sk, int key) {
  Phone& phone = Phone::current();
  sim::InputDialog& d = sim::input_dialog(phone, gui, "SetSoftKey");
  if (!sk || key < SOFTKEY_LEFT || key > SOFTKEY_CENTRE) phone.fault("SetSoftKey without a key or at no position");
  bool same = d.soft_set[key] && d.soft[key].key1 == sk->key1 && d.soft[key].lgp_id == sk->lgp_id;
  d.soft[key] = *sk;
  d.soft_set[key] = 1;
  // Programs set soft keys from the update hook, which runs as the dialog draws.
  if (!same) phone.tasks().pend_redraw();
}

}  // extern "C"
