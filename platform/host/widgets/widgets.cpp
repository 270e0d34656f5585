#include "widgets/widgets.h"

#include "phone.h"

namespace sim {

Widgets::Widgets(Phone& phone) : message_box_(phone), boxes_(phone), described_guis_(phone) {
  phone.tasks().add_layer(message_box_);
  phone.add_resources(boxes_);
  // Before the tasks' and the heap's own release: a menu in a CSM the program left open goes
  // while that CSM still exists, and its description is still there to be recognised.
  phone.add_resources(described_guis_);
}

}  // namespace sim
