// The keyboard hook chain's services; conventions in input.h.
#include "input/input.h"
#include "phone.h"
#include "svc.h"

using sim::Phone;

extern "C" {

int svc_AddKeybMsgHook(int (*hook)(int, int)) { return Phone::current().input().add_hook(hook, false); }
int svc_AddKeybMsgHook_end(int (*hook)(int, int)) { return Phone::current().input().add_hook(hook, true); }
void svc_RemoveKeybMsgHook(int (*hook)(int, int)) { Phone::current().input().remove_hook(hook); }

// The address forms read -1 when the service is absent.
void* svc_AddKeybMsgHook_adr(void) { return Phone::current().service_address(0x12B); }
void* svc_AddKeybMsgHook_end_adr(void) { return Phone::current().service_address(0x12C); }
void* svc_RemoveKeybMsgHook_adr(void) { return Phone::current().service_address(0x12D); }

}  // extern "C"
