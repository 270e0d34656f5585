/*
 * Keeps a registry of GUI kinds that each kind fills during static initialisation through
 * GuiKindEntry. A GUI's kind is found by matching its method table. Records handed to edit-control
 * services are checked against the heap and the registry. When an image is released, GUIs whose
 * description it holds are discarded.
 */
#include "widgets/gui_kinds.h"

#include <string>
#include <vector>

#include "heap/heap.h"
#include "loader/image.h"
#include "phone.h"
#include "tasks/tasks.h"

namespace sim {

namespace {
// Function-local static, so registrations from other files' static initialisers find it
// constructed whatever their order.
std::vector<const GuiKind*>& kinds() {
  static std::vector<const GuiKind*> all;
  return all;
}
}  // namespace

GuiKindEntry::GuiKindEntry(const GuiKind& kind) { kinds().push_back(&kind); }

const GuiKind* gui_kind_of(const GUI* gui) {
  if (!gui) return nullptr;
  // The first kind with the same method table wins; a program's own table matches none.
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

std::vector<std::string> DescribedGuis::release_owned(const Image& image) {
  // The description lies in the image or in a heap block of its own, which the heap's release
  // (after this one) frees.
  auto described_by_image = [&](const void* description) {
    const HeapBlock* block = phone_.heap().find(description);
    return image.contains(description) || (block && block->owner == image.id);
  };
  std::vector<std::string> left;
  // Ids are collected first and discarded together after the walk over guis.
  std::vector<int> ids;
  for (GUI* gui : phone_.tasks().guis()) {
    const GuiKind* kind = gui_kind_of(gui);
    if (!kind || !kind->described_by_program || !described_by_image(gui->definition)) continue;
    ids.push_back(phone_.tasks().id_of_gui(gui));
    left.push_back("gui " + std::to_string(ids.back()));
  }
  if (!ids.empty()) phone_.tasks().discard_guis(ids);
  return left;
}

}  // namespace sim
