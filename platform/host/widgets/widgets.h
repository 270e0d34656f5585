// The firmware's own GUIs and boxes (widgets/): the input dialog, the menu, the question and error
// boxes and the message box, with their shared chrome. Each GUI is on the task module's stack with
// its own method table; each header states its conventions. This holds the widgets that live
// once per phone.
#pragma once

#include "widgets/boxes.h"
#include "widgets/gui_kinds.h"
#include "widgets/message_box.h"

namespace sim {

class Phone;

class Widgets {
 public:
  explicit Widgets(Phone& phone);

  MessageBox& message_box() { return message_box_; }
  Boxes& boxes() { return boxes_; }

 private:
  MessageBox message_box_;
  Boxes boxes_;
  DescribedGuis described_guis_;
};

}  // namespace sim
