// The served phone without a network: the site's rules, every request through Api, and time
// through LivePhone with a clock moved by hand.
#include <filesystem>

#include "input/input.h"
#include "phone_fixture.h"
#include "serve/api.h"
#include "serve/live_phone.h"
#include "serve/site.h"

namespace {

using serve::Listen;
using serve::Reply;
using serve::Request;

// A bare port keeps the default address 127.0.0.1. Port 0 is accepted and 65536 is not. Host names
// are refused, an IPv6 address must be bracketed, and an empty port or trailing characters are
// refused.
TEST(Site, ListenAddresses) {
  struct Case {
    const char* text;
    bool ok;
    const char* address;
    int port;
  };
  const Case cases[] = {
      {"8176", true, "127.0.0.1", 8176},      {"0", true, "127.0.0.1", 0},
      {"0.0.0.0:80", true, "0.0.0.0", 80},    {"[::1]:9000", true, "::1", 9000},
      {"127.0.0.2:1", true, "127.0.0.2", 1},  {"", false, "", 0},
      {"65536", false, "", 0},                {"localhost:8176", false, "", 0},
      {"::1:8176", false, "", 0},             {"1.2.3.4:", false, "", 0},
      {"8176x", false, "", 0},
  };
  for (const Case& c : cases) {
    auto listen = serve::parse_listen(c.text);
    ASSERT_EQ(bool(listen), c.ok) << c.text;
    if (!listen) continue;
    EXPECT_EQ(listen->address, c.address) << c.text;
    EXPECT_EQ(listen->port, c.port) << c.text;
  }
}

TEST(Site, OnlyPagesOfThisServerMayDriveThePhone) {
  struct Case {
    const char* listen;
    const char* host;
    const char* origin;
    bool allowed;
  };
  const Case cases[] = {
      {"8176", "127.0.0.1:8176", "", true},
      {"8176", "localhost:8176", "http://localhost:8176", true},
      {"8176", "LocalHost:8176", "", true},
      {"8176", "[::1]:8176", "http://[::1]:8176", true},
      {"8176", "127.0.0.1:8176", "http://127.0.0.1:8176", true},
      {"8176", "", "", false},                                   // no Host
      {"8176", "127.0.0.1:8177", "", false},                     // another port
      {"8176", "127.0.0.1", "", false},                          // port 80
      {"8176", "evil.example:8176", "", false},                  // DNS rebinding
      {"8176", "localhost.evil.example:8176", "", false},
      {"8176", "192.168.1.5:8176", "", false},                   // not loopback, not listened on
      {"8176", "127.0.0.1:8176", "http://evil.example", false},  // a page elsewhere
      {"8176", "127.0.0.1:8176", "http://evil.example:8176", false},
      {"8176", "127.0.0.1:8176", "null", false},
      {"8176", "127.0.0.1:8176", "https://127.0.0.1:8176", false},
      {"8176", "127.0.0.1:8176", "http://127.0.0.1:9999", false},
      {"0.0.0.0:8176", "192.168.1.5:8176", "http://192.168.1.5:8176", true},  // every address listened on
      {"0.0.0.0:8176", "phone.example:8176", "", false},
      {"10.0.0.7:8176", "10.0.0.7:8176", "", true},
      {"10.0.0.7:8176", "10.0.0.8:8176", "", false},
  };
  for (const Case& c : cases) {
    auto listen = serve::parse_listen(c.listen);
    ASSERT_TRUE(listen);
    // An empty reason means the request is allowed.
    std::string why = serve::refusal(*listen, c.host, c.origin);
    EXPECT_EQ(why.empty(), c.allowed) << c.host << " " << c.origin << ": " << why;
  }
}

// A phone served through Api, its time moved by hand.
class Served : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    // The file is put in place before boot, so the phone sees it on drive 4.
    put_file("4:\\Archives\\notes\\Read me.txt", "hello");
    boot();
    serve_the_phone();
  }
  // Kept apart from SetUp so that a test can boot again and serve the new phone. The key log
  // writes key events into the phone's log, where count() finds lines such as "KEY long 60".
  // LivePhone reads its time from now_ms_, so a test moves time by changing now_ms_ and calling
  // step().
  void serve_the_phone() {
    phone().input().set_key_log([this](const std::string& line) { phone().log().line(line); });
    live_ = std::make_unique<serve::LivePhone>(controls(), [this] { return now_ms_; });
    api_ = std::make_unique<serve::Api>(*live_, listen_, std::vector<std::string>{"Lookwise", "Tallyra"});
  }
  void TearDown() override {
    // Api is built on *live_, so it is destroyed first, and both go before the base fixture tears
    // the phone down.
    api_.reset();
    live_.reset();
    PhoneTest::TearDown();
  }
  Request request(const std::string& method, const std::string& path, std::map<std::string, std::string> params = {},
                  std::string body = "") {
    // Header names are lowercase. The Host matches the default Listen, so requests pass the site
    // rules unless a test overrides the header.
    Request r{method, path, std::move(params), {{"host", "127.0.0.1:8176"}}, std::move(body)};
    return r;
  }
  Reply command(const std::string& line) { return api_->handle(request("POST", "/api/command", {}, line)); }
  // Every file and folder under the drives folder, relative to it.
  std::vector<std::string> host_tree() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(drives_))
      names.push_back(std::filesystem::relative(e.path(), drives_).string());
    std::sort(names.begin(), names.end());
    return names;
  }
  size_t count(const std::string& line) const {
    // Counts exact whole-line matches in the phone's log.
    const auto& lines = phone_->log().lines();
    return size_t(std::count(lines.begin(), lines.end(), line));
  }

  Listen listen_;
  // The hand-moved clock in milliseconds; only its differences matter to the tests.
  uint64_t now_ms_ = 5000;
  std::unique_ptr<serve::LivePhone> live_;
  std::unique_ptr<serve::Api> api_;
};

TEST_F(Served, ForeignHostOrOriginIsRefusedAndChangesNothing) {
  const std::pair<const char*, const char*> foreign[] = {
      {"evil.example:8176", ""}, {"127.0.0.1:8176", "http://evil.example"}, {"", ""}};
  // Each foreign Host or Origin is sent to a command, the page, an upload and a download; each
  // must get 403 and must not leak the file's "hello".
  for (const auto& [host, origin] : foreign) {
    for (Request r : {request("POST", "/api/command", {}, "start Lookwise"), request("GET", "/"),
                      request("POST", "/api/upload", {{"folder", "4:\\"}, {"name", "x.txt"}}, "x"),
                      request("GET", "/api/file", {{"path", "4:\\Archives\\notes\\Read me.txt"}})}) {
      r.headers["host"] = host;
      // An empty origin leaves the header out, which stands for a request that sent no Origin.
      if (*origin) r.headers["origin"] = origin;
      Reply reply = api_->handle(r);
      EXPECT_EQ(reply.status, 403) << r.path << " " << host << " " << origin;
      EXPECT_EQ(reply.body.find("hello"), std::string::npos);
    }
  }
  // Afterwards, no program has started and the upload did not land.
  EXPECT_TRUE(phone().log().with("START").empty());
  EXPECT_FALSE(std::filesystem::exists(host_path("4:\\x.txt")));
}

TEST_F(Served, UploadsKeepToThePhonesPathRules) {
  // These are names holding separators, a drive prefix or "..", an empty name, and folders that
  // are not phone drive paths.
  const std::pair<const char*, const char*> refused[] = {
      {"4:\\", "..\\x"}, {"4:\\", "a/b"}, {"4:\\", "0:x"},      {"4:\\", "4:\\Archives\\x"},
      {"4:\\", ".."},    {"4:\\", ""},    {"..\\..", "x.txt"}, {"/tmp", "x.txt"},
  };
  std::vector<std::string> before = host_tree();
  for (const auto& [folder, name] : refused) {
    Reply reply = api_->handle(request("POST", "/api/upload", {{"folder", folder}, {"name", name}}, "bytes"));
    EXPECT_EQ(reply.status, 400) << folder << " " << name;
    EXPECT_NE(reply.body.find("\"error\":"), std::string::npos) << reply.body;
  }
  EXPECT_EQ(host_tree(), before);

  // One byte over the default upload limit gets 413 and writes nothing.
  Reply big = api_->handle(request("POST", "/api/upload", {{"folder", "4:\\"}, {"name", "big.bin"}},
                                   std::string(serve::Limits{}.upload + 1, 'x')));
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(host_tree(), before);

  Reply ok = api_->handle(request("POST", "/api/upload", {{"folder", "4:\\Archives"}, {"name", "new.txt"}}, "bytes"));
  EXPECT_EQ(ok.status, 200) << ok.body;
  // The reply gives the phone path of the new file, with its backslashes escaped in the JSON.
  EXPECT_EQ(ok.body, R"({"path":"4:\\Archives\\new.txt"})");
  EXPECT_EQ(read_file("4:\\Archives\\new.txt"), "bytes");
}

TEST_F(Served, DownloadsAndFoldersGoThroughThePhone) {
  Reply listing = api_->handle(request("GET", "/api/folder", {{"path", "4:\\Archives\\notes"}}));
  EXPECT_EQ(listing.status, 200);
  EXPECT_EQ(listing.body, R"({"path":"4:\\Archives\\notes","entries":[{"name":"Read me.txt","folder":false,"size":5}]})");
  // The path is matched without regard to letter case. The Content-Disposition below uses the name
  // as requested ("read me.txt"), and filename* percent-encodes its space as %20.
  Reply file = api_->handle(request("GET", "/api/file", {{"path", "4:\\archives\\NOTES\\read me.txt"}}));
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.body, "hello");
  EXPECT_EQ(file.type, "application/octet-stream");
  auto disposition = std::find_if(file.headers.begin(), file.headers.end(),
                                  [](const auto& h) { return h.first == "Content-Disposition"; });
  ASSERT_NE(disposition, file.headers.end());
  EXPECT_EQ(disposition->second, "attachment; filename=\"read me.txt\"; filename*=UTF-8''read%20me.txt");
  // A path that climbs out of the drive, a host path, or a folder all give 404 rather than file
  // contents.
  for (const char* bad : {"4:\\..\\..\\..\\etc\\passwd", "/etc/passwd", "4:\\Archives"})
    EXPECT_EQ(api_->handle(request("GET", "/api/file", {{"path", bad}})).status, 404) << bad;
}

TEST_F(Served, CommandsComeFromTheRunnersTable) {
  struct Case {
    const char* line;
    int status;
    const char* body;
  };
  // Errors here carry no "line N:" prefix. Script-only commands are refused. A body with two lines
  // is refused as a whole, so its "start" never runs. A usage error quotes the padded usage text.
  const Case cases[] = {
      {"frobnicate 1", 400, R"({"error":"unknown command frobnicate"})"},
      {"shot /tmp/x.png", 400, R"({"error":"shot is for scripts only"})"},
      {"quit", 400, R"({"error":"quit is for scripts only"})"},
      {"key", 400, R"({"error":"usage: key KEY                      press and release a key"})"},
      {"start Lookwise\nquit", 400, R"({"error":"one command at a time"})"},
      {"start ../host/Lookwise", 400, R"({"error":"no program may be called ../host/Lookwise"})"},
      {"start Lookwise", 200, R"({"output":""})"},
      {"texts", 200, R"({"output":"0:\n4:\n"})"},
  };
  for (const Case& c : cases) {
    Reply reply = command(c.line);
    EXPECT_EQ(reply.status, c.status) << c.line;
    EXPECT_EQ(reply.body, c.body) << c.line;
  }
  // One byte over the command limit gets 413. Only the one valid start is logged, so no refused
  // command started a program.
  EXPECT_EQ(command(std::string(serve::Limits{}.command + 1, ' ')).status, 413);
  EXPECT_EQ(phone().log().with("START"), std::vector<std::string>{"START Lookwise"});
}

TEST_F(Served, ThePageAndTheScreenAreServedOthersNot) {
  Reply page = api_->handle(request("GET", "/"));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.type, "text/html; charset=utf-8");
  EXPECT_NE(page.body.find("page.js"), std::string::npos);
  Reply png = api_->handle(request("GET", "/api/screen.png"));
  EXPECT_EQ(png.status, 200);
  EXPECT_EQ(png.type, "image/png");
  ASSERT_GT(png.body.size(), 24u);
  EXPECT_EQ(png.body.substr(1, 3), "PNG");
  // Byte 19 is the low byte of the big-endian width: 132 means the PNG is unscaled, while
  // /api/phone reports scale 3 for the page.
  EXPECT_EQ(uint8_t(png.body[19]), 132) << "width 132 at 1x";
  EXPECT_EQ(api_->handle(request("GET", "/api/command")).status, 405);
  EXPECT_EQ(api_->handle(request("POST", "/")).status, 405);
  EXPECT_EQ(api_->handle(request("GET", "/etc/passwd")).status, 404);
  Reply phone = api_->handle(request("GET", "/api/phone"));
  EXPECT_EQ(phone.status, 200);
  for (const char* part : {R"("width":132,"height":176,"scale":3)", R"("programs":["Lookwise","Tallyra"])",
                           R"("drives":["0:\\","4:\\"])", R"({"name":"lock","values":"on|off")"})
    EXPECT_NE(phone.body.find(part), std::string::npos) << part << " in " << phone.body;
  // The command list given to the page leaves out "shot", which writes host files.
  EXPECT_EQ(phone.body.find("shot FILE"), std::string::npos) << "the page cannot write files on the computer";
}

TEST_F(Served, TheLargeScreenIsShownAtTwice) {
  // The old Api and LivePhone were built on the first phone, so they go before the reboot into the
  // newsgold family.
  api_.reset();
  live_.reset();
  boot(sim::Family::newsgold);
  serve_the_phone();
  Reply phone = api_->handle(request("GET", "/api/phone"));
  EXPECT_NE(phone.body.find(R"("width":240,"height":320,"scale":2)"), std::string::npos) << phone.body;
  Reply png = api_->handle(request("GET", "/api/screen.png"));
  ASSERT_GT(png.body.size(), 24u);
  // Bytes 18–19 and 22–23 are the low halves of the PNG's big-endian width and height.
  EXPECT_EQ(uint8_t(png.body[18]) << 8 | uint8_t(png.body[19]), 240) << "width 240 at 1x";
  EXPECT_EQ(uint8_t(png.body[22]) << 8 | uint8_t(png.body[23]), 320) << "height 320 at 1x";
}

TEST_F(Served, TimeFollowsTheClockAndHeldKeysRepeat) {
  uint64_t start = phone().timers().now();
  now_ms_ += 1000;
  live_->step();
  // 1000 ms gives 216 ticks, that is 0.216 ticks per millisecond.
  EXPECT_EQ(phone().timers().now() - start, 216u);

  ASSERT_EQ(command("start Lookwise").status, 200);
  ASSERT_EQ(command("press 60").status, 200);
  now_ms_ += 499;  // 107 ticks: not yet a long press
  live_->step();
  EXPECT_EQ(count("KEY long 60"), 0u);
  // At 500 ms in all, the press reaches 108 ticks and the long press fires.
  now_ms_ += 1;
  live_->step();
  EXPECT_EQ(count("KEY long 60"), 1u);
  now_ms_ += 400;  // two repeats, 43 ticks apart
  live_->step();
  EXPECT_EQ(count("KEY long 60"), 3u);
  ASSERT_EQ(command("release 60").status, 200);
  // Release is logged once, right when the command runs, without a step.
  EXPECT_EQ(count("KEY release 60"), 1u);

  // A wait typed in the page moves the phone ahead; the clock carries on from there.
  uint64_t before = phone().timers().now();
  ASSERT_EQ(command("wait 1000").status, 200);
  now_ms_ += 500;
  live_->step();
  // The wait adds its 1000 ticks at once; the 500 ms that follow add 500 × 0.216 = 108 ticks on
  // top.
  EXPECT_EQ(phone().timers().now() - before, 1000u + 108u);
}

TEST_F(Served, ReadersGetTheScreenWhenItChangesAndEveryLogLine) {
  // The arguments are the frame version seen, the count of log lines seen, and no waiting. Passing
  // 0 and 0 returns the current frame and every log line so far.
  serve::Update first = live_->wait_update(0, 0, std::chrono::milliseconds(0));
  ASSERT_TRUE(first.frame_changed);
  EXPECT_EQ(first.frame.width, 132);
  uint64_t seen = first.frame.version;
  // The absolute count of log lines seen so far; later updates start their log at this number.
  size_t lines = first.log_from + first.log.size();
  // A step with no input leaves the screen as it was, so the frame is not sent again.
  live_->step();
  serve::Update quiet = live_->wait_update(seen, lines, std::chrono::milliseconds(0));
  EXPECT_FALSE(quiet.frame_changed) << "the same screen is not sent again";
  EXPECT_TRUE(quiet.log.empty());
  ASSERT_EQ(command("start Lookwise").status, 200);
  serve::Update after = live_->wait_update(seen, lines, std::chrono::milliseconds(0));
  EXPECT_TRUE(after.frame_changed);
  EXPECT_GT(after.frame.version, seen);
  EXPECT_EQ(after.log_from, lines);
  // The new frame has a higher version, and the log resumes exactly at the count already seen.
  EXPECT_EQ(after.log, std::vector<std::string>{"START Lookwise"});
}

// A program that faults is reported in the log the page streams; the phone and the page go on.
TEST_F(Served, AFaultIsReportedAndThePhoneGoesOn) {
  expect_clean_ = false;
  serve::Update first = live_->wait_update(0, 0, std::chrono::milliseconds(0));
  size_t lines = first.log_from + first.log.size();
  // Probe faults on "flash"; the reply's status is not checked.
  command("start Probe flash");
  serve::Update after = live_->wait_update(first.frame.version, lines, std::chrono::milliseconds(0));
  auto fault = std::find_if(after.log.begin(), after.log.end(),
                            [](const std::string& line) { return line.rfind("FAULT Probe", 0) == 0; });
  ASSERT_NE(fault, after.log.end()) << "no FAULT line among the new ones";
  // The fault line reaches the page as a log event.
  EXPECT_NE(serve::events_text(after).find("event: log\ndata: " + *fault + "\n"), std::string::npos);

  // After the fault, commands still run and the clock still drives the phone.
  EXPECT_EQ(command("start Lookwise").status, 200);
  EXPECT_EQ(command("texts").body, R"({"output":"0:\n4:\n"})");
  now_ms_ += 1000;
  live_->step();
  EXPECT_EQ(phone().log().with("START"), (std::vector<std::string>{"START Probe", "START Lookwise"}));
}

TEST(Events, ScreenAndLogLinesAsServerSentEvents) {
  serve::Update update;
  update.frame_changed = true;
  update.frame = serve::Frame{2, 1, 7, {0xF800, 0x001F}};
  update.log_from = 41;
  update.log = {"START Lookwise", "MSG 1 two\nlines"};
  // A screen event carries width, height, version and the pixels in base64. Log lines are numbered
  // by id from log_from, and a line holding a newline becomes two data fields of one event.
  EXPECT_EQ(serve::events_text(update),
            "event: screen\ndata: 2 1 7 APgfAA==\n\n"
            "id: 41\nevent: log\ndata: START Lookwise\n\n"
            "id: 42\nevent: log\ndata: MSG 1 two\ndata: lines\n\n");
  // An update with no new frame and no log lines produces no text at all.
  EXPECT_EQ(serve::events_text(serve::Update{}), "");
  EXPECT_EQ(serve::base64("Ma"), "TWE=");
  EXPECT_EQ(serve::base64("Man"), "TWFu");
  EXPECT_EQ(serve::base64("M"), "TQ==");
}

}  // namespace
