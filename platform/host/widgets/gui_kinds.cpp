#include "widgets/gui_kinds.h"

#include <vector>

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

}  // namespace sim
