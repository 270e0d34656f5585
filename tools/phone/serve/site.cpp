#include "site.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstring>

namespace serve {

namespace {

bool parse_port(std::string_view text, int& port) {
  // Five digits at most rules out overflow. An empty text fails, and "65536" fails at the range
  // check.
  if (text.empty() || text.size() > 5) return false;
  port = 0;
  for (char c : text) {
    if (!std::isdigit(uint8_t(c))) return false;
    port = port * 10 + (c - '0');
  }
  return port <= 65535;
}

enum class Kind { none, v4, v6 };

struct Address {
  Kind kind = Kind::none;
  // inet_pton fills 4 or 16 bytes. The rest stays zero.
  unsigned char bytes[16] = {};
};

Address parse_address(std::string_view text) {
  Address a;
  std::string s(text);
  if (inet_pton(AF_INET, s.c_str(), a.bytes) == 1)
    a.kind = Kind::v4;
  else if (inet_pton(AF_INET6, s.c_str(), a.bytes) == 1)
    a.kind = Kind::v6;
  return a;
}

bool same(const Address& a, const Address& b) {
  return a.kind == b.kind && std::memcmp(a.bytes, b.bytes, a.kind == Kind::v4 ? 4 : 16) == 0;
}

bool loopback(const Address& a) {
  if (a.kind == Kind::v4) return a.bytes[0] == 127;
  static const unsigned char one[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return a.kind == Kind::v6 && std::memcmp(a.bytes, one, 16) == 0;
}

bool wildcard(const Address& a) {
  static const unsigned char zero[16] = {};
  return a.kind != Kind::none && std::memcmp(a.bytes, zero, a.kind == Kind::v4 ? 4 : 16) == 0;
}

// Splits "name:port", "[v6]:port", "name" (port 80) into name and port.
bool split_host(std::string_view text, std::string& name, int& port) {
  // Port 80 is assumed when none is given, so a server on 8080 needs a Host with ":8080".
  port = 80;
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    // "[::1]:8080" gives the name "::1" and the port 8080.
    name = std::string(text.substr(1, close - 1));
    std::string_view rest = text.substr(close + 1);
    if (rest.empty()) return true;
    return rest.front() == ':' && parse_port(rest.substr(1), port);
  }
  // An unbracketed IPv6 address such as "::1" gives an empty name and is refused.
  size_t colon = text.find(':');
  name = std::string(text.substr(0, colon));
  if (colon == std::string_view::npos) return !name.empty();
  return !name.empty() && parse_port(text.substr(colon + 1), port);
}

std::string lower(std::string text) {
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

// Whether "name[:port]" names this server.
bool names_this_server(const Listen& listen, std::string_view host) {
  std::string name;
  int port;
  if (!split_host(host, name, port) || port != listen.port) return false;
  if (lower(name) == "localhost") return true;
  Address named = parse_address(name);
  if (named.kind == Kind::none) return false;  // a domain name: it could point anywhere
  Address listening = parse_address(listen.address);
  return loopback(named) || same(named, listening) || wildcard(listening);
}

}  // namespace

std::optional<Listen> parse_listen(std::string_view text) {
  Listen listen;
  // rfind takes the last colon, so a bracketed IPv6 address keeps its own colons. Without a colon,
  // the whole text is the port, and the address stays Listen's default.
  size_t colon = text.rfind(':');
  std::string_view port = text;
  if (colon != std::string_view::npos) {
    std::string_view address = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
      address = address.substr(1, address.size() - 2);
    else if (address.find(':') != std::string_view::npos)
      return std::nullopt;  // an IPv6 address goes in brackets
    if (parse_address(address).kind == Kind::none) return std::nullopt;
    listen.address = std::string(address);
  }
  if (!parse_port(port, listen.port)) return std::nullopt;
  return listen;
}

std::string refusal(const Listen& listen, std::string_view host, std::string_view origin) {
  if (host.empty()) return "no Host header";
  if (!names_this_server(listen, host)) return "the Host " + std::string(host) + " is not this server";
  // A request without an Origin passes on the Host check alone.
  if (origin.empty()) return {};
  constexpr std::string_view scheme = "http://";
  if (origin.substr(0, scheme.size()) != scheme || !names_this_server(listen, origin.substr(scheme.size())))
    return "a page of " + std::string(origin) + " may not drive the phone";
  return {};
}

}  // namespace serve
