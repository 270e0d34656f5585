// The runner's script: one command per line; the command table lives in script.cpp.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace sim {
class Controls;
}

namespace runner {

// Plays the script on the phone; false on a script error or a fault (reported on `err`).
bool play(sim::Controls& controls, std::istream& script, std::ostream& out, std::ostream& err);

// The command table and the names of `set` as help text.
std::string command_help();

}  // namespace runner
