// What the outside settings editor does after it has written a settings file: message 1009 to
// the interface task, its first data word pointing to the file's path.
#pragma once

#include <string>

namespace sim {

class Phone;

// `path` is 8-bit text (code page 1251). The path stays valid until every program had the
// message; false when the phone has no memory for it.
bool send_reconfig(Phone& phone, const std::string& path);

}  // namespace sim
