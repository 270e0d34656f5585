#include "widgets/gui_kinds.h"

#include <string>
#include <vector>

#include "heap/heap.h"
#include "phone.h"

namespace sim {

namespace {
std::vector<const GuiKind*>& kinds() {
  static std::vector<const GuiKind*> all;
  return all;
}
}  // namespace

GuiKindEntry::GuiKindEntry(const GuiKind& kind) { kinds().push_back(&kind); }

const GuiKind* gui_kind_of(const GUI* gui) {
  if (!gui) return nullptr;
  for (const GuiKind* kind : kinds())
    if (kind->methods == gui->methods) return kind;
  return nullptr;
}

const GuiKind& edit_control_kind(Phone& phone, void* gui, const char* service) {
  const HeapBlock* block = phone.heap().find(gui);
  const GuiKind* kind =
      block && block->kind == BlockKind::Phone && block->size >= sizeof(GUI) ? gui_kind_of(static_cast<GUI*>(gui)) : nullptr;
  if (!kind || !kind->control) phone.fault(std::string(service) + " on a GUI without edit controls");
  return *kind;
}

}  // namespace sim
