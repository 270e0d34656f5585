// The firmware's message box (ShowMSG): the text is logged as "MSG <mode> <text>" and shown in a
// box over the screen, drawn as a layer over every GUI. The box does not take the keys, which go
// on to the screen beneath.
//
// The text is wrapped to the box; "\r", "\n" and "\r\n" each start a new line. The box grows to
// hold the lines, up to the screen less its header and soft-key bars. It stays two seconds once
// its last line is shown: a text with more lines than fit scrolls up one line a second first.
// A new message replaces the one shown.
#pragma once

#include <string>
#include <vector>

#include "tasks/tasks.h"

namespace sim {

class Phone;

class MessageBox : public Layer {
 public:
  static constexpr int kShowTicks = 2 * 216;
  static constexpr int kScrollTicks = 216;
  static constexpr int kFont = 7;

  explicit MessageBox(Phone& phone) : phone_(phone) {}
  ~MessageBox() override;

  void show(int mode, const std::u16string& text);
  bool shown() const { return !lines_.empty(); }
  void draw(Screen& screen) override;

 private:
  void schedule_step();
  void step();
  int lines_that_fit() const;

  Phone& phone_;
  std::vector<std::u16string> lines_;
  size_t first_ = 0;  // the top line shown
  int timer_ = 0;
};

}  // namespace sim
