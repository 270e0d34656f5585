// What programs find in the flash window: entry points by name, the picture table, the EEPROM
// blocks and the phone's identity texts.
#include "flash/eeprom.h"
#include "flash/entry_points.h"
#include "flash/identity.h"
#include "flash/flash.h"
#include "images/builtin_pictures.h"
#include "phone.h"
#include "svc.h"

extern "C" {

void* svc_GetFunctionPointer(const char* name) {
  if (!name) return nullptr;
  return reinterpret_cast<void*>(sim::entry_point_address(name));
}

void* svc_GetFunctionPointer_adr(void) { return sim::Phone::current().service_address(0x74); }

// Picture n's entry of the table; 0 for a number of no picture.
void* svc_GetPITaddr(int num) {
  if (num < 0 || !sim::builtin_picture(num)) return nullptr;
  return reinterpret_cast<void*>(sim::flash::kPictureTable + uintptr_t(num) * sim::flash::kPictureEntrySize);
}

void* svc_GetEELiteBlockAddress(short block) { return reinterpret_cast<void*>(sim::flash::eeprom_block(block)); }

char* svc_Get_Phone_Info(int index) { return const_cast<char*>(sim::flash::phone_info(index)); }

}  // extern "C"
