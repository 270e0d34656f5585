// The firmware's own boxes drawn over the programs' screens.
// ShowMSG: the text is logged as "MSG <mode> <text>" and shown in a box over the screen for two
// seconds; the box does not take the keys, which go on to the screen beneath.
#pragma once

#include <string>

namespace sim {

class Phone;

class Widgets {
 public:
  static constexpr int kMessageTicks = 2 * 216;

  explicit Widgets(Phone& phone) : phone_(phone) {}

  void show_msg(int mode, const std::u16string& text);
  bool message_shown() const { return !message_.empty(); }
  // Draws the boxes shown now over whatever the GUIs drew.
  void draw_overlay();

 private:
  Phone& phone_;
  std::u16string message_;
  int timer_ = 0;
};

}  // namespace sim
