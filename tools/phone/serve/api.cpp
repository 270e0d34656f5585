/*
 * Turns one parsed Request into a Reply. handle first asks refusal for a 403, then routes by path
 * and method to a built-in page file or to one of the /api handlers, and adds nosniff and no-store
 * to every reply past that check. Each handler that touches the phone does so only inside
 * phone_.call, captures its results by reference, and builds its JSON by hand with json_text and
 * json_list after the call returns. Size limits from Limits are checked before the phone is
 * reached. events_text and base64 feed the event stream, which packs a frame as little-endian
 * RGB565 bytes and then base64.
 */
#include "api.h"

#include <sstream>

#include "assets.h"
#include "controls/controls.h"
#include "script.h"
#include "state/set_table.h"

namespace serve {

namespace {

std::string json_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        // The cast keeps bytes from 0x80 up, which are negative as a signed char, from being taken
        // for control characters.
        if (uint8_t(c) < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", unsigned(uint8_t(c)));
          out += code;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// An empty vector gives "[]". Each element after the first is preceded by a comma.
std::string json_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + json_text(texts[i]);
  return out + "]";
}

Reply json(int status, std::string body) { return Reply{status, "application/json", std::move(body), {}}; }
Reply error(int status, const std::string& why) { return json(status, "{\"error\":" + json_text(why) + "}"); }

// A file name for the computer: the last name of the phone path, as a header allows it.
std::string content_disposition(const std::string& path) {
  // With no backslash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
  // "0:\a\b.txt" gives "b.txt".
  std::string name = path.substr(path.rfind('\\') + 1);
  std::string plain, encoded;
  for (char c : name) {
    auto u = uint8_t(c);
    // The quoted name is for clients that read only that form. Anything outside printable ASCII,
    // and also quote and backslash, becomes '_'.
    plain += u >= 0x20 && u < 0x7f && c != '"' && c != '\\' ? c : '_';
    // The filename* form keeps letters, digits and -._~ and percent-encodes every other byte. A
    // space becomes %20, and each byte of a multi-byte UTF-8 letter gets its own %XX.
    if (std::isalnum(u) || std::string_view("-._~").find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      // Four bytes hold "%XX" and its terminator.
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", unsigned(u));
      encoded += code;
    }
  }
  return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + encoded;
}

}  // namespace

// A missing parameter and an empty one both give "", so the handlers cannot tell them apart.
std::string Request::param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

// Keys were lowercased when the Request was built, so callers must pass lowercase names such as
// "host".
std::string Request::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

Api::Api(LivePhone& phone, const Listen& listen, std::vector<std::string> programs, Limits limits)
    : phone_(phone), listen_(listen), programs_(std::move(programs)), limits_(limits) {}

std::string Api::refusal(const Request& request) const {
  return serve::refusal(listen_, request.header("host"), request.header("origin"));
}

Reply Api::handle(const Request& request) {
  // The site check comes before any routing, so a refused request touches neither the page nor the
  // phone.
  if (std::string why = refusal(request); !why.empty()) return error(403, why);
  bool get = request.method == "GET", post = request.method == "POST";
  Reply reply;
  // Page files are served only to GET. Another method on an asset path falls through to the 405
  // branch below.
  if (const Asset* asset = find_asset(request.path); asset && get) {
    reply = Reply{200, std::string(asset->type), std::string(asset->body), {}};
    // The page runs nothing from elsewhere and cannot be framed by another site.
    reply.headers.emplace_back("Content-Security-Policy",
                               "default-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'");
  } else if (request.path == "/api/phone" && get) {
    reply = describe_phone();
  } else if (request.path == "/api/command" && post) {
    reply = command(request);
  } else if (request.path == "/api/folder" && get) {
    reply = folder(request);
  } else if (request.path == "/api/file" && get) {
    reply = file(request);
  } else if (request.path == "/api/upload" && post) {
    reply = upload(request);
  } else if (request.path == "/api/screen.png" && get) {
    reply = screen();
  } else if (find_asset(request.path) || request.path.rfind("/api/", 0) == 0) {
    reply = error(405, request.method + " " + request.path + " is not served");
  } else {
    reply = error(404, "nothing at " + request.path);
  }
  // These headers are added to every routed reply, errors included, but not to the early 403.
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

// Everything is read in a single phone_.call, so size, drives and the rest come from one moment of
// the phone.
Reply Api::describe_phone() {
  std::string body;
  phone_.call([&](sim::Controls& controls) {
    int width = controls.screen_width(), height = controls.screen_height();
    std::vector<std::string> drives;
    for (const char* drive : {"0:\\", "1:\\", "2:\\", "4:\\"}) {
      std::string ignored;
      // A drive is listed only when its root folder can be listed. The error text is dropped.
      if (controls.folder(drive, ignored)) drives.push_back(drive);
    }
    std::string sets = "[";
    // sets.size() > 1 tells whether an element is already in, since the list so far is just "[" of
    // size 1.
    for (const sim::SetName& s : sim::set_names())
      sets += std::string(sets.size() > 1 ? "," : "") + "{\"name\":" + json_text(s.name) +
              ",\"values\":" + json_text(s.values) + ",\"what\":" + json_text(s.what) + "}";
    sets += "]";
    // Scale is 2 for a screen at least 240 wide, else 3: a 176-wide screen is drawn at 3x.
    body = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
           ",\"scale\":" + std::to_string(width >= 240 ? 2 : 3) + ",\"programs\":" + json_list(programs_) +
           ",\"drives\":" + json_list(drives) + ",\"sets\":" + sets +
           ",\"commands\":" + json_list(runner::command_usages(true)) + "}";
  });
  return json(200, body);
}

Reply Api::command(const Request& request) {
  const std::string& line = request.body;
  // Size is checked first, so an oversized body is refused before it is scanned or reaches the
  // phone.
  if (line.size() > limits_.command) return error(413, "a command is at most " + std::to_string(limits_.command) + " bytes");
  // A CR or LF anywhere refuses the line, so a body cannot smuggle in a second command.
  if (line.find_first_of("\r\n") != std::string::npos) return error(400, "one command at a time");
  std::string output, failure;
  phone_.call([&](sim::Controls& controls) {
    std::ostringstream out;
    failure = runner::run_command(controls, line, out);
    output = out.str();
  });
  // A non-empty failure from run_command becomes a 400. Any output it printed before failing is
  // dropped.
  if (!failure.empty()) return error(400, failure);
  return json(200, "{\"output\":" + json_text(output) + "}");
}

Reply Api::folder(const Request& request) {
  std::optional<sim::FolderListing> listing;
  std::string why;
  // A missing path parameter is passed on as an empty path.
  phone_.call([&](sim::Controls& controls) { listing = controls.folder(request.param("path"), why); });
  if (!listing) return error(404, why);
  std::string entries = "[";
  for (const sim::FolderEntry& e : listing->entries)
    entries += std::string(entries.size() > 1 ? "," : "") + "{\"name\":" + json_text(e.name) +
               ",\"folder\":" + (e.folder ? "true" : "false") + ",\"size\":" + std::to_string(e.size) + "}";
  // The closing "]" of entries is added here, after the loop.
  return json(200, "{\"path\":" + json_text(listing->path) + ",\"entries\":" + entries + "]}");
}

Reply Api::file(const Request& request) {
  std::string path = request.param("path");
  std::optional<std::string> bytes;
  std::string why;
  // The download limit is handed to the phone side, which reports a too-large file through `why`.
  // Every failure becomes 404.
  phone_.call([&](sim::Controls& controls) { bytes = controls.download(path, limits_.download, why); });
  if (!bytes) return error(404, why);
  Reply reply{200, "application/octet-stream", std::move(*bytes), {}};
  reply.headers.emplace_back("Content-Disposition", content_disposition(path));
  return reply;
}

Reply Api::upload(const Request& request) {
  // The body is measured before the phone is reached. The server's own payload limit lets slightly
  // more through, so this check decides.
  if (request.body.size() > limits_.upload)
    return error(413, "a file sent to the phone is at most " + std::to_string(limits_.upload) + " bytes");
  std::optional<std::string> path;
  std::string why;
  phone_.call([&](sim::Controls& controls) {
    path = controls.upload(request.param("folder"), request.param("name"), request.body, why);
  });
  if (!path) return error(400, why);
  return json(200, "{\"path\":" + json_text(*path) + "}");
}

Reply Api::screen() {
  std::vector<uint8_t> png;
  phone_.call([&](sim::Controls& controls) { png = controls.shot_png(1); });
  // An empty vector is the only failure signal shot_png gives here.
  if (png.empty()) return error(500, "the screen could not be made into a PNG");
  return Reply{200, "image/png", std::string(png.begin(), png.end()), {}};
}

// Standard base64 with '=' padding. The reserve is exact: 5 bytes give (5+2)/3*4 = 8 characters.
std::string base64(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    // For a short last group, absent bytes become '='. With 5 bytes, the group at i=3 has byte 4
    // but not 5, so it ends in one '='.
    out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

std::string events_text(const Update& update) {
  std::string out;
  if (update.frame_changed) {
    const Frame& f = update.frame;
    std::string bytes;
    bytes.reserve(f.pixels.size() * 2);
    // Each RGB565 pixel goes low byte first, so 0xF800 becomes the bytes 00 F8.
    for (uint16_t p : f.pixels) {
      bytes += char(p & 0xFF);
      bytes += char(p >> 8);
    }
    out += "event: screen\ndata: " + std::to_string(f.width) + " " + std::to_string(f.height) + " " +
           std::to_string(f.version) + " " + base64(bytes) + "\n\n";
  }
  for (size_t i = 0; i < update.log.size(); ++i) {
    // The id is the line's number in the whole log, not within this update. http_server resumes
    // from it after a reconnect.
    out += "id: " + std::to_string(update.log_from + i) + "\nevent: log\n";
    // A line break inside a line would end the field: each part is a data line of its own.
    std::string_view line = update.log[i];
    // The text is split at every CR or LF. "a\r\nb" gives "data: a", an empty "data: " and "data:
    // b".
    for (size_t cut; (cut = line.find_first_of("\r\n")) != std::string_view::npos; line = line.substr(cut + 1))
      out += "data: " + std::string(line.substr(0, cut)) + "\n";
    out += "data: " + std::string(line) + "\n\n";
  }
  return out;
}

}  // namespace serve
