// A firmware GUI hands a key to its program's handler as the firmware does: the key message in
// the layout of the handler's family, inside the GUI's own GUI_MSG (so what the handler sets
// there, such as keys, stays).
#pragma once

#include "family/family.h"
#include "phone.h"
#include "tasks/tasks.h"

namespace sim {

template <typename Handler>
int call_key_handler(Phone& phone, Handler handler, GUI* gui, GUI_MSG* msg) {
  GBS_MSG* own = msg->gbsmsg;
  FamilyMessage copy(phone.tasks().layout_of(reinterpret_cast<const void*>(handler)), *own);
  msg->gbsmsg = copy.record();
  int result = phone.call(handler, gui, msg);
  msg->gbsmsg = own;
  return result;
}

}  // namespace sim
