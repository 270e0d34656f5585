// The runner's script: one command per line; the command table lives in script.cpp.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace sim {
class Controls;
}

namespace runner {

// Plays the script on the phone; false on a script error or a fault (reported on `err`).
bool play(sim::Controls& controls, std::istream& script, std::ostream& out, std::ostream& err);

// Runs one command of the same table from outside a script (the web page's command box): text
// it prints goes to `out`; empty on success, else the error. Commands that write files on the
// computer or end a script (shot, quit) are refused.
std::string run_command(sim::Controls& controls, const std::string& line, std::ostream& out);

// The command table and the names of `set` as help text.
std::string command_help();
// The usage line of every command (only those run_command takes when from_outside).
std::vector<std::string> command_usages(bool from_outside);

}  // namespace runner
