// Items of the firmware's own GUIs, by kind (gui_kinds.h).
#include "svc.h"
#include "widgets/gui_kinds.h"

extern "C" void* svc_GetDataOfItemByID(void* gui, int id) {
  const sim::GuiKind* kind = sim::gui_kind_of(static_cast<GUI*>(gui));
  return kind && kind->item ? kind->item(static_cast<GUI*>(gui), id) : nullptr;
}
