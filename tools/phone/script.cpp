/*
 * Runs the runner's script language: each line is split into words, the first word picks an entry
 * of a fixed command table, and that entry's function turns the remaining words into calls on
 * sim::Controls. play reads a whole stream and stops at the first error, the first phone fault or
 * a quit, reporting the line number. run_command runs one line coming from outside a script, where
 * the commands marked script-only are refused. command_help and command_usages both list the same
 * table, so a new entry shows up in both.
 */
#include "script.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "controls/controls.h"
#include "phone.h"
#include "state/set_table.h"
#include "text/codepage.h"

namespace runner {

namespace {

// Splits a line into words; "double quoted" words keep their spaces, backslashes and '#',
// 'x' stays quoted so that a key can tell a character from a number. A '#' that begins a word
// begins a comment.
bool split(const std::string& line, std::vector<std::string>& words, std::string& error) {
  // A closing quote ends the word even when text follows it: "ab"cd gives ab and cd. A '#' inside
  // a word, as in a#b, is plain text, and "" gives an empty word.
  for (size_t i = 0; i < line.size();) {
    if (std::isspace(uint8_t(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "unclosed quote";
        return false;
      }
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && !std::isspace(uint8_t(line[end]))) ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// A key is its code ("1" is the left soft key) or a quoted character ('1' is the digit, 49).
bool parse_key(const std::string& word, int& key) {
  // A three-byte word in single quotes gives that byte's value: '1' is 49. Any other quoted word
  // falls through and fails the digit test.
  if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') {
    key = uint8_t(word[1]);
    return true;
  }
  // At most three decimal digits, so the value stays below 1000 before the 255 limit: "255" is
  // accepted, "256" refused.
  if (word.empty() || word.size() > 3) return false;
  key = 0;
  for (char c : word) {
    if (!std::isdigit(uint8_t(c))) return false;
    key = key * 10 + (c - '0');
  }
  return key <= 255;
}

bool parse_ticks(const std::string& word, uint64_t& ticks) {
  // Nine digits at most keep the value at 999999999 or below, far from overflowing the 64-bit sum.
  if (word.empty() || word.size() > 9) return false;
  ticks = 0;
  for (char c : word) {
    if (!std::isdigit(uint8_t(c))) return false;
    ticks = ticks * 10 + uint64_t(c - '0');
  }
  return true;
}

// Shared by one run of lines: out receives what commands print, and quit, set by the quit command,
// stops play after the current line.
struct Context {
  sim::Controls& controls;
  std::ostream& out;
  bool quit = false;
};

struct Command {
  const char* name;
  const char* usage;
  // Counts the arguments after the command name.
  size_t min_args, max_args;
  // Returns an error text, empty on success.
  std::function<std::string(Context&, const std::vector<std::string>&)> run;
  // Only a script may run it: it writes files on the computer or ends the script.
  bool script_only = false;
};

// A decimal or 0x-hexadecimal 32-bit number.
bool parse_word(const std::string& word, long long& value) {
  // Base 0 also takes octal, so "010" is 8. The empty test matters because strtoll leaves end on
  // the terminator of an empty string. The range allows 0xFFFFFFFF, which the callers pass on as
  // an int with the same bits.
  char* end = nullptr;
  value = std::strtoll(word.c_str(), &end, 0);
  return !word.empty() && *end == 0 && value >= INT32_MIN && value <= UINT32_MAX;
}

// act selects the Controls method, so key, press, release and longpress share the parsing; a[0]
// exists because each of them needs one argument.
std::string key_command(Context& c, const std::vector<std::string>& a, void (sim::Controls::*act)(int)) {
  int key;
  if (!parse_key(a[0], key)) return "bad key " + a[0];
  (c.controls.*act)(key);
  return {};
}

// Without a second word the coding is gsm7; any error text comes from Controls and is returned as
// is.
std::string ussd_command(Context& c, const std::vector<std::string>& a, bool notice) {
  bool ucs2 = a.size() > 1 && a[1] == "ucs2";
  if (a.size() > 1 && !ucs2 && a[1] != "gsm7") return "bad coding " + a[1] + " (gsm7 or ucs2)";
  return c.controls.ussd(sim::utf16_from_utf8(a[0]), ucs2, notice);
}

// Built once on first use; the order here is the order of the help and of command_usages.
const std::vector<Command>& commands() {
  static const std::vector<Command> table = {
      {"start", "start NAME [\"PHONE PATH\"]  start a program, optionally on a file", 1, 2,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         std::string error;
         std::optional<std::string> file;
         // Phone paths are stored in code page 1251, so the UTF-8 script text is converted first.
         if (a.size() > 1) file = sim::cp1251_from_utf8(a[1]);
         if (!c.controls.start(a[0], file, &error)) return error;
         return {};
       }},
      {"key", "key KEY                      press and release a key", 1, 1,
       [](Context& c, const std::vector<std::string>& a) { return key_command(c, a, &sim::Controls::key); }},
      {"press", "press KEY                    press a key and keep it held", 1, 1,
       [](Context& c, const std::vector<std::string>& a) { return key_command(c, a, &sim::Controls::press); }},
      {"release", "release KEY                  release a held key", 1, 1,
       [](Context& c, const std::vector<std::string>& a) { return key_command(c, a, &sim::Controls::release); }},
      {"longpress", "longpress KEY                press, hold until one long press, release", 1, 1,
       [](Context& c, const std::vector<std::string>& a) { return key_command(c, a, &sim::Controls::longpress); }},
      {"type", "type \"TEXT\"                  type text into the focused editable item", 1, 1,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         if (!c.controls.type(sim::utf16_from_utf8(a[0]))) return "no editable item has the focus";
         return {};
       }},
      {"wait", "wait TICKS                   let time pass (216 ticks a second)", 1, 1,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         uint64_t ticks;
         if (!parse_ticks(a[0], ticks)) return "bad tick count " + a[0];
         c.controls.wait(ticks);
         return {};
       }},
      {"shot", "shot FILE.png [SCALE]        write the screen as a PNG, each pixel SCALE x SCALE (1-16)", 1, 2,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         int scale = 1;
         // parse_key reads the scale as a number; the two-character limit shuts out quoted
         // characters, and the range check refuses "0" and "17".
         if (a.size() > 1 && (a[1].size() > 2 || !parse_key(a[1], scale) || scale < 1 || scale > 16))
           return "bad scale " + a[1];
         if (!c.controls.shot(a[0], scale)) return "cannot write " + a[0];
         return {};
       },
       true},
      {"texts", "texts                        print the texts visible now", 0, 0,
       [](Context& c, const std::vector<std::string>&) -> std::string {
         for (const auto& t : c.controls.texts()) c.out << t << '\n';
         return {};
       }},
      {"items", "items                        print the items of the input dialog on top, \"N TYPE TEXT\" each", 0, 0,
       [](Context& c, const std::vector<std::string>&) -> std::string {
         for (const auto& t : c.controls.items()) c.out << t << '\n';
         return {};
       }},
      {"reconfig", "reconfig \"PHONE PATH\"        tell the programs that this settings file changed", 1, 1,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         if (!c.controls.reconfig(sim::cp1251_from_utf8(a[0]))) return "no memory for the message";
         return {};
       }},
      {"set", "set NAME VALUE...            change the phone's condition (names below)", 2, 9,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         // a[0] is the name; the remaining one to eight words are its values.
         return c.controls.set(a[0], std::vector<std::string>(a.begin() + 1, a.end()));
       }},
      {"screen", "screen NAME                  open a phone screen: player, calls0-2, messages, browser, java", 1, 1,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         if (!c.controls.screen(a[0])) return "no phone screen " + a[0];
         return {};
       }},
      {"call", "call in \"NUMBER\"               a call comes in: its screen on top, message 111 (set call off ends it)",
       2, 2,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         if (a[0] != "in") return "call in \"NUMBER\", not call " + a[0];
         c.controls.call_in(sim::cp1251_from_utf8(a[1]));
         return {};
       }},
      {"tasks", "tasks                        print the CSM queue from the top: id, descriptor, name or -", 0, 0,
       [](Context& c, const std::vector<std::string>&) -> std::string {
         for (const auto& line : c.controls.tasks()) c.out << line << '\n';
         return {};
       }},
      {"answer", "answer yes|no                answer the question or error box on top", 1, 1,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         if (a[0] != "yes" && a[0] != "no") return "answer yes or answer no, not " + a[0];
         if (!c.controls.answer(a[0] == "yes")) return "no box to answer";
         return {};
       }},
      {"absent", "absent SERVICE               take a service away: its address reads -1, a call faults", 1, 1,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         if (!c.controls.absent(a[0])) return "no service " + a[0];
         return {};
       }},
      {"switchoff", "switchoff                    switch the phone off: every program closes", 0, 0,
       [](Context& c, const std::vector<std::string>&) -> std::string {
         c.controls.switch_off();
         return {};
       }},
      {"post", "post ID [PARAM]              post message ID to the interface task", 1, 2,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         // Without a second word the parameter is 0.
         long long id = 0, param = 0;
         if (!parse_word(a[0], id)) return "bad message id " + a[0];
         if (a.size() > 1 && !parse_word(a[1], param)) return "bad parameter " + a[1];
         c.controls.post(int(id), int(param));
         return {};
       }},
      {"ipc", "ipc \"RECEIVER\" PARAM [DATA]  message 1010 from another program to RECEIVER, with a data word", 2, 3,
       [](Context& c, const std::vector<std::string>& a) -> std::string {
         long long param = 0, data = 0;
         if (!parse_word(a[1], param)) return "bad parameter " + a[1];
         if (a.size() > 2 && !parse_word(a[2], data)) return "bad data word " + a[2];
         // The message is sent as coming from a program named "runner".
         if (!c.controls.ipc(sim::cp1251_from_utf8(a[0]), "runner", int(param), intptr_t(data))) return "no memory for the message";
         return {};
       }},
      {"connect", "connect                      the call is connected (message 11)", 0, 0,
       [](Context& c, const std::vector<std::string>&) { return c.controls.connect(); }},
      {"hangup", "hangup                       the call ends (message 13)", 0, 0,
       [](Context& c, const std::vector<std::string>&) { return c.controls.hangup(); }},
      {"ussd", "ussd \"TEXT\" [gsm7|ucs2]      the network answers a USSD request (message 66)", 1, 2,
       [](Context& c, const std::vector<std::string>& a) { return ussd_command(c, a, false); }},
      {"ussd-notify", "ussd-notify \"TEXT\" [gsm7|ucs2]  the network sends a USSD text of its own (message 69)", 1,
       2, [](Context& c, const std::vector<std::string>& a) { return ussd_command(c, a, true); }},
      {"quit", "quit                         end the script", 0, 0,
       [](Context& c, const std::vector<std::string>&) -> std::string {
         // The command only sets the flag; play checks it before reading the next line.
         c.quit = true;
         return {};
       },
       true},
  };
  return table;
}

}  // namespace

// The usages come first in table order, followed by the names that set accepts.
std::string command_help() {
  std::string help;
  for (const auto& c : commands()) help += std::string("  ") + c.usage + "\n";
  help += "names of set:\n" + sim::set_help();
  return help;
}

namespace {

// Runs one line of a script: empty on success (also for a blank line or a comment), else the
// error.
std::string run_line(Context& context, const std::string& line, bool from_outside) {
  // Order of checks: quoting, blank line, command name, script-only, argument count, then the
  // command itself; the first failure is the result.
  std::vector<std::string> words;
  std::string error;
  if (!split(line, words, error)) return error;
  if (words.empty()) return {};
  const Command* command = nullptr;
  // Every entry is compared; with unique names this finds the single match.
  for (const auto& c : commands())
    if (words[0] == c.name) command = &c;
  if (!command) return "unknown command " + words[0];
  if (from_outside && command->script_only) return words[0] + " is for scripts only";
  std::vector<std::string> args(words.begin() + 1, words.end());
  // A wrong number of words returns the command's usage line as the error.
  if (args.size() < command->min_args || args.size() > command->max_args)
    return std::string("usage: ") + command->usage;
  return command->run(context, args);
}

}  // namespace

// Line numbers count every line read, blank lines and comments included, so they match the file.
bool play(sim::Controls& controls, std::istream& script, std::ostream& out, std::ostream& err) {
  sim::Phone& phone = controls.phone();
  Context context{controls, out};
  std::string line;
  for (int number = 1; !context.quit && std::getline(script, line); ++number) {
    std::string error = run_line(context, line, false);
    // Flushing before any error keeps a command's printed output ahead of the message on err.
    out.flush();
    if (!error.empty()) {
      err << "script line " << number << ": " << error << '\n';
      return false;
    }
    // A fault caused by a line stops the script on that line even though the command itself
    // succeeded.
    if (phone.faulted()) {
      err << "script line " << number << ": the phone reported a fault\n";
      return false;
    }
  }
  return true;
}

// Each call gets a fresh Context, and quit is refused here as script-only.
std::string run_command(sim::Controls& controls, const std::string& line, std::ostream& out) {
  Context context{controls, out};
  return run_line(context, line, true);
}

// From outside, the script-only commands are left out of the list.
std::vector<std::string> command_usages(bool from_outside) {
  std::vector<std::string> usages;
  for (const auto& c : commands())
    if (!from_outside || !c.script_only) usages.push_back(c.usage);
  return usages;
}

}  // namespace runner
