// Where the served phone listens, and which requests may reach it.
//
// Only pages of this server may drive the phone: a request must name the server in its Host
// header by a loopback name ("localhost", 127.x.x.x, [::1]) or by an address literal it listens
// on, with its port; a request that carries an Origin must come from such a page too. A domain
// name that merely resolves to the machine (DNS rebinding) and pages of other sites are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace serve {

struct Listen {
  std::string address = "127.0.0.1";  // an IPv4 or IPv6 literal
  int port = 8176;                    // 0: any free port, chosen when the server binds
};

// "[ADDR:]PORT": "8176", "127.0.0.1:8176", "0.0.0.0:80", "[::1]:8176"; nothing when malformed.
std::optional<Listen> parse_listen(std::string_view text);

// Why a request with this Host header (and Origin, empty when it sent none) is refused; empty
// when it may reach the phone.
std::string refusal(const Listen& listen, std::string_view host, std::string_view origin);

}  // namespace serve
