// Starting programs and files by path; conventions in execute.h.
#include "loader/execute.h"
#include "phone.h"
#include "svc.h"
#include "text/codepage.h"
#include "text/wide.h"

extern "C" int svc_ExecuteFile(const WSHDR* path, const WSHDR*, const char* param) {
  sim::Phone& phone = sim::Phone::current();
  if (!path) phone.fault("ExecuteFile without a path");
  return sim::execute_file(phone, sim::cp1251_from_utf16(sim::ws_text(path)), param);
}
