// Another application over the idle screen, for tests and the runner: a phone-made CSM with a
// full-screen grey GUI and no name, standing in for whatever a person might have open.
#pragma once

namespace sim {

class Phone;

// Opens it on top and returns its GUI id.
int open_other_app(Phone& phone);
// Closes it as when the user leaves it: the GUI, then the CSM on its GUI-destroyed message.
void close_other_app(Phone& phone, int gui_id);

}  // namespace sim
