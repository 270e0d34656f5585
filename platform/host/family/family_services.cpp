// Which family the phone is of.
#include "family/family.h"
#include "phone.h"
#include "svc.h"

extern "C" int svc_isnewsgold(void) { return sim::Phone::current().options().family == sim::Family::newsgold; }
