// The firmware's question and error boxes: a box over the top GUI that takes every key until it
// closes. This is the one description of their answers.
//
// - ShowDialog_YesNo(flag, text, proc): a question; Yes is the left soft key or the centre key,
//   No the right soft key or the red key. proc gets 1 for Yes, 0 for No.
// - ShowDialog_Error(flag, text, proc) with a procedure: a question put the other way round
//   (a program asks "Exit?" with it): acceptance (left soft, centre) gives 0, refusal (right soft,
//   red) gives 1.
// - ShowDialog_Error without a procedure, and ErrorBox(flag, text): an error box, closed by any
//   key or after two seconds.
// The procedure runs after the box has closed and before the next message is delivered; it may
// close its own CSM. The box lives in the CSM of the GUI it covers and goes with it (its
// procedure then never runs). Texts are 8-bit (code page 1251); "\r" and "\n" break lines.
// Logged: "ASK <text>" for a question, "ERRBOX <text>" for an error box, "ANSWER <n>" as a
// procedure gets its answer. The runner and the tests answer the box on top with answer(yes).
#pragma once

#include <string>
#include <vector>

#include "cleanup.h"

namespace sim {

class Phone;

class Boxes : public ImageResources {
 public:
  static constexpr int kErrorTicks = 2 * 216;

  explicit Boxes(Phone& phone) : phone_(phone) {}

  // A question; `yes_value` is what proc gets for acceptance, the other of 0 and 1 for refusal.
  void ask(const std::u16string& text, void (*proc)(int), int yes_value);
  void error(const std::u16string& text);

  // Answers the box on top as its keys would; false when the top GUI is no box.
  bool answer(bool yes);

  // A question whose procedure lies in a released image never gets its answer: it goes.
  std::vector<std::string> release_owned(const Image& image) override;

 private:
  Phone& phone_;
};

}  // namespace sim
