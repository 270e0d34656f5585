// The served phone over HTTP (Debian's cpp-httplib): a thin adapter that hands every request to
// Api and streams /api/events. The phone runs on the calling thread, the server on its own.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "site.h"

namespace sim {
class Controls;
}

namespace serve {

// Serves the phone until SIGINT or SIGTERM, printing "serving the phone at http://ADDR:PORT/"
// on `out` once it listens (port 0 becomes the port chosen). `programs`: the launcher's list.
// 0 when it ended on a signal, 1 when it could not listen.
int serve_phone(sim::Controls& controls, Listen listen, const std::vector<std::string>& programs, std::ostream& out);

}  // namespace serve
