#include "widgets/widgets.h"

#include "phone.h"

namespace sim {

Widgets::Widgets(Phone& phone) : message_box_(phone), boxes_(phone), described_guis_(phone) {
  phone.tasks().add_layer(message_box_);
  phone.add_resources(boxes_);
  phone.add_resources(described_guis_);
}

}  // namespace sim
