// The address-book and organizer services: unpacking an entry read from a record file, the kind
// of a field tag, and the release of an unpacked entry.
#include "../phone.h"
#include "../svc.h"
#include "entry.h"
#include "store.h"
#include "../tasks/tasks.h"

using sim::Phone;

extern "C" {

// `flag` (the suite passes 40) changes nothing here.
int svc_UnpackABentry(AB_UNPRES* entry, void* data, int size, int) {
  Phone& phone = Phone::current();
  if (!entry) phone.fault("UnpackABentry without an entry record");
  phone.tasks().worker_waits();
  if (size < 0 || (size > 0 && !data)) {
    entry->number_of_records = 0;
    entry->record_list = nullptr;
    return -1;
  }
  return sim::unpack_entry(phone.heap(), phone.caller(), entry,
                           std::string_view(static_cast<const char*>(data), size_t(size)));
}

// The release function is the firmware's own mfree; the blocks go back to the heap directly.
int svc_FreeUnpackABentry(AB_UNPRES* entry, void*) {
  Phone& phone = Phone::current();
  if (!entry) phone.fault("FreeUnpackABentry without an entry record");
  if (!sim::free_entry(phone.heap(), entry)) phone.fault("FreeUnpackABentry of an entry holding no heap block");
  return 0;
}

int svc_GetTypeOfAB_UNPRES_ITEM(int tag) { return sim::records::kind_of(tag); }

}  // extern "C"
