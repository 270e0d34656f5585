// The phone runner: boots a simulated phone on a folder of drives and plays a script of keys,
// waits and screenshots, printing what the programs do.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "controls/controls.h"
#include "files/files.h"
#include "phone.h"
#include "input/input.h"
#include "script.h"
#include "serve/http_server.h"
#include "sound/sound.h"

namespace {

// The script command lines and set names come from runner::command_help, so the text printed here
// stays in step with the command table.
void usage(std::ostream& out) {
  out << "usage: phone --drives DIR [--family sgold|newsgold] [--screen 132x176|240x320]\n"
         "             [--heap BYTES] [--clock \"YYYY-MM-DD HH:MM:SS\"] [--script FILE|-]\n"
         "             [--images DIR] [--audio FILE.wav] [--arm] [--log files,keys]\n"
         "             [--serve [ADDR:]PORT] [--help]\n"
         "--drives: folder of the drive folders 0 and 4 (1 and 2 if present)\n"
         "--family: the phone family (default sgold, 132x176; newsgold has 240x320);\n"
         "          --screen overrides the family's screen size\n"
         "--heap: the phone's heap in bytes (8 MiB by default)\n"
         "--clock: the date and time at boot (2009-06-15 12:00:00 by default)\n"
         "--script: the script to play, - for standard input (the default without --serve)\n"
         "--images: the folder of the images started (several: DIR:DIR...; by default the\n"
         "          runner's own folder, or build/phone with --arm)\n"
         "--arm: every start runs the program's phone image (ARM code on the emulated CPU,\n"
         "       build/phone/NAME.elf) instead of its host image (build/host/NAME.so)\n"
         "--audio: writes what the phone played as 16-bit mono WAV at 22050 Hz\n"
         "--log: files: a FILE line for each file a program creates, writes or removes;\n"
         "      keys: a KEY line for each message the keypad sends (press, long, release)\n"
         "--serve: after the script (if one is given), shows the phone live in a web page at\n"
         "         http://ADDR:PORT/ (default 127.0.0.1:8176; only this computer can reach it\n"
         "         unless another address is given, 0.0.0.0 for every one; then open it by the\n"
         "         address, not by a name); time follows the clock; Ctrl-C ends\n"
         "script commands (one a line; a word beginning with # begins a comment):\n"
      << runner::command_help();
}

// readlink does not terminate what it writes, hence the one byte kept free and the 0 stored after
// it. On failure "." is returned, which makes the default image folders relative to the working
// directory.
std::string own_folder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  return std::filesystem::path(path).parent_path().string();
}

// The suite's programs that were built, for the page's launcher: those of the build's program
// list (beside the runner in ../phone) when there is one, else every image found.
std::vector<std::string> launcher_programs(sim::Controls& controls) {
  // The result keeps the order of programs.txt, one name a line; names that were not built are
  // dropped.
  std::vector<std::string> built = controls.programs();
  std::ifstream list(own_folder() + "/../phone/programs.txt");
  if (!list) return built;
  std::vector<std::string> programs;
  for (std::string name; std::getline(list, name);)
    if (std::find(built.begin(), built.end(), name) != built.end()) programs.push_back(name);
  return programs;
}

}  // namespace

int main(int argc, char** argv) {
  sim::PhoneOptions options;
  std::optional<std::string> script;
  std::string audio;
  std::optional<sim::ScreenSize> screen;
  std::optional<serve::Listen> serve;
  bool log_files = false, log_keys = false;
  // --arm and --help take no value; every other option consumes the next argument.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--arm") {
      options.build = sim::Build::arm;
      continue;
    }
    if (arg == "--help") {
      usage(std::cout);
      return 0;
    }
    // The options that take a value; a name must be both here and in the branches below, or it is
    // refused or its value is ignored.
    static const char* const kOptions[] = {"--drives", "--screen", "--family", "--heap", "--clock", "--script",
                                           "--images", "--log", "--audio", "--serve"};
    if (std::find(std::begin(kOptions), std::end(kOptions), arg) == std::end(kOptions)) {
      std::cerr << "phone: unknown option " << arg << " (phone --help lists them)\n";
      return 2;
    }
    if (i + 1 >= argc) {
      std::cerr << "phone: " << arg << " needs a value\n";
      return 2;
    }
    std::string value = argv[++i];
    if (arg == "--drives") {
      options.drives = value;
    } else if (arg == "--screen") {
      if (value == "132x176") {
        screen = sim::ScreenSize{132, 176};
      } else if (value == "240x320") {
        screen = sim::ScreenSize{240, 320};
      } else {
        std::cerr << "phone: unknown screen " << value << "\n";
        return 2;
      }
    } else if (arg == "--family") {
      auto family = sim::parse_family(value);
      if (!family) {
        std::cerr << "phone: unknown family " << value << "\n";
        return 2;
      }
      options.family = *family;
    } else if (arg == "--heap") {
      char* end = nullptr;
      // An empty value leaves end at the terminator and gives 0, so the bytes == 0 test rejects it
      // together with "0".
      unsigned long bytes = std::strtoul(value.c_str(), &end, 10);
      if (!end || *end || bytes == 0) {
        std::cerr << "phone: bad heap size " << value << "\n";
        return 2;
      }
      options.heap = bytes;
    } else if (arg == "--clock") {
      // The clock is only checked here; the text itself is passed on in the options.
      if (!sim::parse_clock(value)) {
        std::cerr << "phone: bad clock " << value << "\n";
        return 2;
      }
      options.clock = value;
    } else if (arg == "--script") {
      script = value;
    } else if (arg == "--images") {
      options.images = value;
    } else if (arg == "--log") {
      // Splits on commas: "files,keys" yields "files" (0 to 5), then "keys" (6 to 10), and from
      // becomes 11 and ends the loop. A trailing comma or an empty value yields an empty name,
      // which is refused.
      for (size_t from = 0; from <= value.size();) {
        size_t end = std::min(value.find(',', from), value.size());
        std::string what = value.substr(from, end - from);
        if (what == "files") {
          log_files = true;
        } else if (what == "keys") {
          log_keys = true;
        } else {
          std::cerr << "phone: unknown log " << what << " (files or keys)\n";
          return 2;
        }
        from = end + 1;
      }
    } else if (arg == "--serve") {
      serve = serve::parse_listen(value);
      if (!serve) {
        std::cerr << "phone: --serve takes [ADDR:]PORT, not " << value << "\n";
        return 2;
      }
    } else if (arg == "--audio") {
      audio = value;
    }
  }
  // With --arm two folders are searched, joined by ':' as in the --images syntax.
  if (options.images.empty())
    options.images = options.build == sim::Build::arm ? own_folder() + "/../phone:" + own_folder() + "/../phone/tests"
                                                      : own_folder();
  // --screen wins over the family's own screen size, whichever order they were given in.
  sim::ScreenSize size = screen ? *screen : sim::family_screen(options.family);
  options.width = size.width;
  options.height = size.height;
  // Checked only after all options are read, since --drives may come anywhere.
  if (options.drives.empty() || !std::filesystem::is_directory(options.drives)) {
    std::cerr << "phone: --drives must name a folder of drives (phone --help for more)\n";
    return 2;
  }

  sim::Phone phone(options);
  // Recording is set up before any script runs, so the whole run is captured.
  if (!audio.empty() && !phone.sound().record_to(audio)) {
    std::cerr << "phone: cannot write " << audio << "\n";
    return 2;
  }
  // std::endl flushes each log line so that it appears in order with the script's own output.
  phone.log().set_sink([](const std::string& line) { std::cout << line << std::endl; });
  // The loggers capture phone by reference; phone lives until main returns, past every use.
  if (log_files) phone.files().set_change_log([&phone](const std::string& line) { phone.log().line(line); });
  if (log_keys) phone.input().set_key_log([&phone](const std::string& line) { phone.log().line(line); });
  sim::Controls controls(phone);

  // Without --serve the script comes from standard input unless named; with it, only when named.
  bool ok = true;
  if (script || !serve) {
    std::ifstream file;
    std::istream* in = &std::cin;
    // "-" names standard input explicitly, the same as giving no --script.
    if (script && *script != "-") {
      file.open(*script);
      if (!file) {
        std::cerr << "phone: cannot read " << *script << "\n";
        return 2;
      }
      in = &file;
    }
    ok = runner::play(controls, *in, std::cout, std::cerr);
  }
  // A fault leaves the served phone going; a script that is wrong does not start the page.
  if (serve && (ok || phone.faulted())) return serve::serve_phone(controls, *serve, launcher_programs(controls), std::cout);
  // Reached without --serve, or with --serve when the script failed without a fault.
  return ok && !phone.faulted() ? 0 : 1;
}
