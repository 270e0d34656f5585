// The phone's own screens that programs open or meet in the task list: the media player, the call
// lists 0 to 2, the messages, the browser, a Java application and the incoming call.
//
// Each is a CSM with one full-screen GUI and no name of its own; its descriptor lies at a fixed
// address of the flash window, so a task switcher's names file can name it. The CSM's word 40
// holds its bearer where it has one (the browser 1, a Java application 17), else the GUI's id.
// Opening one logs "SCREEN <name>"; every key that reaches it logs "KEY <name> <message> <key>";
// a press of the red key closes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <firmware/records.h>

namespace sim {

class Phone;

// The phone's service CSMs that lie between its root CSM and the idle screen's CSM: no GUI, no
// name, descriptors at fixed slots of the flash window (n = 0 or 1).
constexpr int kServiceCsms = 2;
const CSM_DESC* service_csm_desc(int n);

// An incoming call: IsCalling reads 1, the call screen (with the number under its title) opens on
// top, its GUI id goes into the idle CSM's word 48, then message 111 is posted ("CALL IN
// <number>" logged). Ending it (set call off, or the red key on the call screen) closes the
// screen, clears the word and IsCalling.
void call_in(Phone& phone, const std::string& number);
void end_call(Phone& phone);

// The phone's own CSMs a task list may meet, for the names file: each descriptor's fixed address,
// the screen's name (empty for a service CSM), its title and bearer.
struct PhoneCsmEntry {
  std::string name;
  std::string title;
  uintptr_t descriptor;
  int32_t bearer;
};
std::vector<PhoneCsmEntry> phone_csm_table();

// The names, for `screen NAME`: player, calls0, calls1, calls2, messages, browser, java.
std::vector<std::string> phone_screen_names();

// Opens the screen on top; `detail` is shown under its title (a Java application's path).
// false for a name of no screen.
bool open_phone_screen(Phone& phone, std::string_view name, const std::string& detail = {});

}  // namespace sim
