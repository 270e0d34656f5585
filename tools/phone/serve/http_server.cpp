/*
 * Adapts cpp-httplib to Api. Every route but /api/events turns the httplib request into a Request,
 * with header names lowercased, passes it to Api::handle and copies the Reply back. /api/events is
 * streamed by a chunked provider that loops on LivePhone::wait_update and keeps each connection's
 * position in a shared EventsSeen. serve_phone blocks SIGINT and SIGTERM before starting any
 * thread, so only the stopper thread receives them through sigwait. It then binds, runs the
 * listener on its own thread and the phone on the calling thread, until the stopper stops both.
 */
#include "http_server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <thread>

#include "api.h"
#include "live_phone.h"

namespace serve {

namespace {

uint64_t wall_clock_ms() {
  using namespace std::chrono;
  // Only differences from LivePhone's start value matter, so steady_clock's own epoch is
  // irrelevant.
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Request request_of(const httplib::Request& from) {
  Request r;
  r.method = from.method;
  r.path = from.path;
  for (const auto& [name, value] : from.params) r.params.emplace(name, value);
  for (const auto& [name, value] : from.headers) {
    std::string lower = name;
    // Lowercasing lets Api look up "host" or "origin" however the client spelled the header.
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    r.headers.emplace(lower, value);
  }
  r.body = from.body;
  return r;
}

void send(const Reply& reply, httplib::Response& to) {
  to.status = reply.status;
  for (const auto& [name, value] : reply.headers) to.set_header(name, value);
  // set_content also sets Content-Type from reply.type.
  to.set_content(reply.body, reply.type);
}

// How long a reader of the events waits before it sends a comment, so that a closed page is
// noticed and its thread freed.
constexpr std::chrono::seconds kEventsQuiet(10);

// The frame version and the next log line number a connection has. A version of 0 makes the first
// wait return the frame published at construction.
struct EventsSeen {
  uint64_t frame = 0;
  size_t log = 0;
};

}  // namespace

int serve_phone(sim::Controls& controls, Listen listen, const std::vector<std::string>& programs, std::ostream& out) {
  // Ctrl-C and SIGTERM are taken by one thread that stops everything; the others never see them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // The mask must be set before any thread exists, so that the listener, the stopper and httplib's
  // workers all inherit it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  LivePhone phone(controls, wall_clock_ms);
  Limits limits;
  Api api(phone, listen, programs, limits);
  httplib::Server server;
  // An upload's body may exceed the limit by the little a request carries besides.
  server.set_payload_max_length(limits.upload + 4096);

  auto handle = [&](const httplib::Request& req, httplib::Response& res) { send(api.handle(request_of(req)), res); };
  server.Get("/api/events", [&](const httplib::Request& req, httplib::Response& res) {
    Request request = request_of(req);
    if (std::string why = api.refusal(request); !why.empty()) {
      send(Reply{403, "text/plain", why, {}}, res);
      return;
    }
    auto seen = std::make_shared<EventsSeen>();
    // A browser that reconnects names the last log line it has.
    std::string last = request.header("last-event-id");
    if (!last.empty() && last.size() < 12 && last.find_first_not_of("0123456789") == std::string::npos)
      seen->log = size_t(std::stoull(last)) + 1;
    res.set_header("Cache-Control", "no-store");
    // The shared_ptr keeps the position alive across the provider's repeated calls for this
    // connection.
    res.set_chunked_content_provider("text/event-stream", [&phone, seen](size_t, httplib::DataSink& sink) {
      Update update = phone.wait_update(seen->frame, seen->log, kEventsQuiet);
      if (update.stopping) {
        sink.done();
        return false;
      }
      // The log position comes from log_from plus the count, so it also corrects a position beyond
      // the log's end.
      if (update.frame_changed) seen->frame = update.frame.version;
      seen->log = update.log_from + update.log.size();
      std::string text = events_text(update);
      // The comment line makes a write every 10 quiet seconds. A failed write returns false, which
      // ends the stream and frees the thread.
      if (text.empty()) text = ": quiet\n\n";
      return sink.write(text.data(), text.size());
    });
  });
  // httplib tries handlers in the order registered, so /api/events must come before these
  // catch-alls.
  server.Get(".*", handle);
  server.Post(".*", handle);
  server.Put(".*", handle);
  server.Delete(".*", handle);

  if (listen.port == 0) {
    // Port 0 lets the system choose. The chosen port is stored so the printed URL and the Host
    // check use it.
    listen.port = server.bind_to_any_port(listen.address);
    if (listen.port <= 0) {
      out << "phone: cannot listen on " << listen.address << "\n";
      return 1;
    }
  } else if (!server.bind_to_port(listen.address, listen.port)) {
    out << "phone: cannot listen on " << listen.address << ":" << listen.port << "\n";
    return 1;
  }
  // An IPv6 address goes in brackets in a URL.
  std::string shown = listen.address.find(':') != std::string::npos ? "[" + listen.address + "]" : listen.address;
  out << "serving the phone at http://" << shown << ":" << listen.port << "/ (Ctrl-C ends)" << std::endl;

  std::thread listener([&] { server.listen_after_bind(); });
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    // stop() ends phone.run() below and wakes every event reader, so their streams end before the
    // server shuts down.
    phone.stop();
    server.stop();
  });
  // The phone runs on the calling thread until stopped. Only then are the other threads joined.
  phone.run();
  listener.join();
  stopper.join();
  return 0;
}

}  // namespace serve
