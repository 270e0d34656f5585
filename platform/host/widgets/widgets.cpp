#include "widgets/widgets.h"

#include "phone.h"

namespace sim {

Widgets::Widgets(Phone& phone) : message_box_(phone) { phone.tasks().add_layer(message_box_); }

}  // namespace sim
