// The message box's service; conventions in message_box.h.
#include "phone.h"
#include "svc.h"
#include "text/codepage.h"
#include "widgets/message_box.h"
#include "widgets/widgets.h"

extern "C" int svc_ShowMSG(int flag, const char* text) {
  sim::Phone::current().widgets().message_box().show(flag, sim::utf16_from_cp1251(text ? text : ""));
  return 0;
}
