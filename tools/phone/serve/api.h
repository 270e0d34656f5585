// What the served phone answers, apart from the HTTP library: a request in, a reply out. The page
// and its files, the phone's description, one runner command at a time (the runner's own table),
// the drives' folders, downloads and uploads, the screen as PNG. Every request is first checked
// against the site (site.h); a bad request gets a clear error and changes nothing.
//
//   GET  /, /page.js, /page.css        the page
//   GET  /api/phone                     screen size, programs, drives, `set` names, commands
//   POST /api/command                   the body is one command line; {"output": ...} or 400 {"error": ...}
//   GET  /api/folder?path=P             {"path": ..., "entries": [{"name", "folder", "size"}...]}
//   GET  /api/file?path=P               the file's bytes, to be saved
//   POST /api/upload?folder=F&name=N    the body becomes the new file F\N; {"path": ...}
//   GET  /api/screen.png                the screen at 1x
//   GET  /api/events                    server-sent events (the adapter streams them, events_text)
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "live_phone.h"
#include "site.h"

namespace serve {

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query
  std::map<std::string, std::string> params;   // of the query, decoded
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string param(const std::string& name) const;
  std::string header(const std::string& name) const;
};

struct Reply {
  int status = 200;
  std::string type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct Limits {
  size_t upload = 16u << 20;    // bytes of one uploaded file
  size_t download = 64u << 20;  // bytes of one downloaded file
  size_t command = 4096;        // bytes of one command line
};

class Api {
 public:
  // `programs`: what the launcher offers (the suite's programs that were built).
  Api(LivePhone& phone, const Listen& listen, std::vector<std::string> programs, Limits limits = {});

  Reply handle(const Request& request);
  // Empty when the request may reach the phone, else a 403 reply's error (site.h).
  std::string refusal(const Request& request) const;

 private:
  Reply describe_phone();
  Reply command(const Request& request);
  Reply folder(const Request& request);
  Reply file(const Request& request);
  Reply upload(const Request& request);
  Reply screen();

  LivePhone& phone_;
  const Listen& listen_;
  std::vector<std::string> programs_;
  Limits limits_;
};

// What a reader of /api/events gets for an update: the screen as "event: screen" with
// "WIDTH HEIGHT VERSION BASE64" (RGB565, little-endian), each log line as "event: log" with its
// number as id (a browser that reconnects sends the last id back: Last-Event-ID). Empty when
// nothing changed.
std::string events_text(const Update& update);

// The pixels of a frame as the screen event carries them.
std::string base64(const std::string& bytes);

}  // namespace serve
