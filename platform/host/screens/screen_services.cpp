// The services that open the phone's own screens; conventions in phone_screens.h.
#include <string>

#include "phone.h"
#include "screens/phone_screens.h"
#include "svc.h"
#include "text/codepage.h"

using sim::Phone;

extern "C" {

// A list number outside 0 to 2 is a fault.
void svc_ShowCallList(int list, int) {
  Phone& phone = Phone::current();
  if (list < 0 || list > 2) phone.fault("ShowCallList of list " + std::to_string(list) + ", which the phone does not have");
  phone.log().line("CALLLIST " + std::to_string(list));
  sim::open_phone_screen(phone, "calls" + std::to_string(list));
}

int svc_StartJavaApplication(const char* path) {
  Phone& phone = Phone::current();
  // A null path is taken as empty text. The text stays in code page 1251 as the screen's detail
  // and is converted to UTF-8 only for the log line.
  std::string text = path ? path : "";
  phone.log().line("JAVA " + sim::utf8_from_cp1251(text));
  sim::open_phone_screen(phone, "java", text);
  return 1;
}

}  // extern "C"
