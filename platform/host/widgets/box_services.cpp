// The question and error boxes' services; their answers in boxes.h.
#include "phone.h"
#include "svc.h"
#include "text/codepage.h"
#include "widgets/widgets.h"

namespace {
// A null text shows as an empty box.
std::u16string text_of(const char* text) { return sim::utf16_from_cp1251(text ? text : ""); }
sim::Boxes& boxes() { return sim::Phone::current().widgets().boxes(); }
}  // namespace

extern "C" {

int svc_ShowDialog_YesNo(int, const char* text, void (*proc)(int)) {
  boxes().ask(text_of(text), proc, 1);
  return 0;
}

int svc_ShowDialog_Error(int, const char* text, void (*proc)(int)) {
  // With a procedure, the error box goes to ask like the question box, but with 0 where
  // ShowDialog_YesNo passes 1; without one it goes to error.
  if (proc)
    boxes().ask(text_of(text), proc, 0);
  else
    boxes().error(text_of(text));
  // Every box service returns 0.
  return 0;
}

void svc_ErrorBox(int, const char* text) { boxes().error(text_of(text)); }

}  // extern "C"
