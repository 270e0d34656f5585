/*
 * Applies `set NAME VALUE...` commands to the phone's state. set_value looks NAME up in the static
 * table from set_names, checks the value count against the entry's bounds, and then calls its
 * apply function. Each apply function parses its words with parse_number or on_off and writes
 * state only once every word has passed. Any failure comes back as an error text.
 */
#include "state/set_table.h"

#include <cstdint>
#include <limits>

#include "files/files.h"
#include "input/input.h"
#include "phone.h"
#include "screens/idle_screen.h"
#include "screens/phone_screens.h"
#include "sound/sound.h"
#include "state/phone_state.h"

namespace sim {

namespace {

using Values = std::vector<std::string>;

bool parse_number(const std::string& word, int64_t min, int64_t max, int64_t& out) {
  // Twelve characters at most (a sign and eleven digits), so the accumulation cannot overflow
  // int64. There is no '+' sign and no spaces.
  if (word.empty() || word.size() > 12) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  // A lone "-" has no digits and is refused.
  if (i == word.size()) return false;
  int64_t v = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    v = v * 10 + (word[i] - '0');
  }
  // Digits are summed as positive and negated afterwards: "-5" builds 5, then -5.
  if (word[0] == '-') v = -v;
  if (v < min || v > max) return false;
  out = v;
  return true;
}

// Reads values[i] into `out`, or says what was wrong.
template <class T>
std::string number(const Values& values, size_t i, T& out, int64_t min = std::numeric_limits<T>::min(),
                   int64_t max = std::numeric_limits<T>::max()) {
  int64_t v;
  if (!parse_number(values[i], min, max, v))
    return "bad value " + values[i] + " (a number from " + std::to_string(min) + " to " + std::to_string(max) + ")";
  // `out` is written only on success, which lets the setters pass a state field directly and leave
  // it unchanged on error.
  out = T(v);
  return {};
}

std::string on_off(const std::string& word, bool& out) {
  if (word == "on") {
    out = true;
    return {};
  }
  if (word == "off") {
    out = false;
    return {};
  }
  return "bad value " + word + " (on or off)";
}

PhoneState& state(Phone& phone) { return phone.state(); }

std::string set_battery(Phone& phone, const Values& v) {
  int32_t mv;
  if (auto e = number(v, 0, mv, 0, 10000); !e.empty()) return e;
  // Writes all four (0, b) voltage keys at once. Other akku keys are left alone.
  state(phone).battery.set_voltages(mv);
  return {};
}

std::string set_akku(Phone& phone, const Values& v) {
  int32_t a, b, value;
  // All three words are parsed before the map is touched. The first error in order is the one
  // reported.
  for (auto e : {number(v, 0, a), number(v, 1, b), number(v, 2, value)})
    if (!e.empty()) return e;
  state(phone).battery.akku[{a, b}] = value;
  return {};
}

std::string set_temperature(Phone& phone, const Values& v) {
  int32_t raw;
  if (auto e = number(v, 0, raw); !e.empty()) return e;
  // The same key that `akku 1 3 RAW` would write.
  state(phone).battery.akku[{1, 3}] = raw;
  return {};
}

std::string set_capacity(Phone& phone, const Values& v) { return number(v, 0, state(phone).battery.capacity, 0, 100); }
std::string set_charger(Phone& phone, const Values& v) { return number(v, 0, state(phone).battery.charger); }

std::string set_cpu(Phone& phone, const Values& v) {
  ProcessorState& p = state(phone).processor;
  // Clock starts at its current value, so `cpu 30` changes only the load.
  int32_t load, clock = p.clock;
  if (auto e = number(v, 0, load, 0, 100); !e.empty()) return e;
  if (v.size() > 1)
    if (auto e = number(v, 1, clock, 1, 10000); !e.empty()) return e;
  // Load and clock are stored together only after both have parsed.
  p.load = load;
  p.clock = clock;
  return {};
}

std::string set_freeram(Phone& phone, const Values& v) {
  if (v[0] == "heap") {
    // Clearing the figure makes GetFreeRamAvail report the heap's free bytes again.
    state(phone).processor.free_ram.reset();
    return {};
  }
  int32_t bytes;
  // The range's error text gets the word alternative appended.
  if (auto e = number(v, 0, bytes, 0); !e.empty()) return e + " or heap";
  state(phone).processor.free_ram = bytes;
  return {};
}

std::string set_space(Phone& phone, const Values& v) {
  int drive;
  uint32_t free_bytes, total = 0;
  if (auto e = number(v, 0, drive, 0, 4); !e.empty()) return e;
  if (auto e = number(v, 1, free_bytes); !e.empty()) return e;
  if (v.size() > 2) {
    if (auto e = number(v, 2, total); !e.empty()) return e;
    // The two figures are checked against each other before either drive value is stored.
    if (total < free_bytes) return "the total " + v[2] + " is below the free space " + v[1];
    phone.files().set_total_space(drive, total);
  }
  phone.files().set_free_space(drive, free_bytes);
  return {};
}

std::string set_profile(Phone& phone, const Values& v) { return number(v, 0, state(phone).modes.profile, 0, 4); }
std::string set_lock(Phone& phone, const Values& v) { return on_off(v[0], state(phone).modes.locked); }
std::string set_screensaver(Phone& phone, const Values& v) { return on_off(v[0], state(phone).modes.screensaver); }
std::string set_java(Phone& phone, const Values& v) { return on_off(v[0], state(phone).modes.java); }
// Off also ends a call that came in (its screen closes).
std::string set_call(Phone& phone, const Values& v) {
  std::string error = on_off(v[0], state(phone).modes.calling);
  // Only "off" ends an incoming call. "on" just sets the flag.
  if (error.empty() && v[0] == "off") end_call(phone);
  return error;
}

std::string set_gprs(Phone& phone, const Values& v) {
  GprsState& g = state(phone).gprs;
  // The table allows exactly two values, so v[1] is always present.
  if (v[0] == "enabled") return on_off(v[1], g.enabled);
  if (v[0] == "connected") return on_off(v[1], g.connected);
  // Only the running total changes. The counter programs read catches up when RefreshGPRSTraffic
  // is called.
  if (v[0] == "bytes") return number(v, 1, g.moved);
  return "bad value " + v[0] + " (enabled, connected or bytes)";
}

std::string set_imsi(Phone& phone, const Values& v) {
  if (v[0] == "none") {
    state(phone).network.imsi = kNoSim;
    return {};
  }
  auto record = imsi_record(v[0]);
  // imsi_record refuses anything but 6 to 15 decimal digits.
  if (!record) return "bad value " + v[0] + " (6 to 15 digits, or none)";
  state(phone).network.imsi = *record;
  return {};
}

std::string set_network(Phone& phone, const Values& v) { return on_off(v[0], state(phone).network.registered); }

// K CHANNEL LEVEL [C1 C2 CELL1 CELL2 V10]; what is not given reads 0.
std::string set_cell(Phone& phone, const Values& v) {
  int k;
  if (auto e = number(v, 0, k, 0, NET_CELLS - 1); !e.empty()) return e;
  // Zero-filled, so any value not given reads 0. Cell k is replaced whole only after every value
  // parses.
  NET_CELL cell{};
  uint8_t c1 = 0, c2 = 0;
  uint16_t cell1 = 0, cell2 = 0, v10 = 0;
  for (auto e : {number(v, 1, cell.ch), number(v, 2, cell.power, 0, 255)})
    if (!e.empty()) return e;
  if (v.size() > 3)
    if (auto e = number(v, 3, c1); !e.empty()) return e;
  if (v.size() > 4)
    if (auto e = number(v, 4, c2); !e.empty()) return e;
  if (v.size() > 5)
    if (auto e = number(v, 5, cell1); !e.empty()) return e;
  if (v.size() > 6)
    if (auto e = number(v, 6, cell2); !e.empty()) return e;
  if (v.size() > 7)
    if (auto e = number(v, 7, v10); !e.empty()) return e;
  cell.c1 = c1;
  cell.c2 = c2;
  cell.cell1 = cell1;
  cell.cell2 = cell2;
  cell.unk10 = v10;
  state(phone).network.cells[size_t(k)] = cell;
  return {};
}

std::string set_clock(Phone& phone, const Values& v) {
  // Date and time may arrive as two words, joined back with one space.
  std::string text = v[0] + (v.size() > 1 ? " " + v[1] : "");
  auto t = parse_clock(text);
  if (!t) return "bad date and time " + text + " (YYYY-MM-DD HH:MM:SS)";
  phone.timers().set_wall_seconds(*t);
  // Runs after the wall clock is set, so it sees the new time.
  clock_set(phone);
  return {};
}

std::string set_hookchain(Phone& phone, const Values& v) {
  if (v[0] != "full" && v[0] != "free") return "bad value " + v[0] + " (full or free)";
  phone.input().set_chain_full(v[0] == "full");
  return {};
}

std::string set_mediaplayer(Phone& phone, const Values& v) {
  if (v[0] != "playing" && v[0] != "stopped") return "bad value " + v[0] + " (playing or stopped)";
  phone.sound().set_media_player_playing(v[0] == "playing");
  return {};
}

}  // namespace

const std::vector<SetName>& set_names() {
  // Built once on first use. min_values and max_values are checked by set_value before apply, so
  // every apply function may index its required values without a size check.
  static const std::vector<SetName> table = {
      {"battery", "MV", "every battery voltage GetAkku reports, in mV", 1, 1, set_battery},
      {"akku", "A B V", "what GetAkku(A, B) returns", 3, 3, set_akku},
      {"temperature", "RAW", "GetAkku(1, 3): battery temperature in tenths of a kelvin (2980: 25 C)", 1, 1,
       set_temperature},
      {"capacity", "PERCENT", "the charge at RamCap", 1, 1, set_capacity},
      {"charger", "BYTE", "the charger state at RamChargerState (0-3)", 1, 1, set_charger},
      {"cpu", "LOAD [MHZ]", "GetCPULoad in percent and GetCPUClock", 1, 2, set_cpu},
      {"freeram", "BYTES|heap", "GetFreeRamAvail (heap: the heap's free bytes)", 1, 1, set_freeram},
      {"space", "DRIVE FREE [TOTAL]", "a drive's free and total bytes; writes use the free bytes up", 2, 3,
       set_space},
      {"profile", "0-4", "GetProfile", 1, 1, set_profile},
      {"lock", "on|off", "the keypad lock (IsUnlocked; a sign on the idle screen)", 1, 1, set_lock},
      {"screensaver", "on|off", "service 0x42: the screensaver is showing", 1, 1, set_screensaver},
      {"gprs", "enabled|connected on|off, bytes N", "the GPRS state and the bytes moved", 2, 2, set_gprs},
      {"java", "on|off", "IsNoJava (off: no Java)", 1, 1, set_java},
      {"call", "on|off", "IsCalling: a call is in progress (off also ends one that came in)", 1, 1, set_call},
      {"imsi", "DIGITS|none", "the SIM's IMSI at RAM_IMSI (none: no SIM, every byte 0xFF)", 1, 1, set_imsi},
      {"network", "on|off", "registration: off, nothing answers calls and USSD requests", 1, 1, set_network},
      {"cell", "K CHANNEL LEVEL [C1 C2 V2 V4 V10]",
       "radio cell K (0 serving, 1-6 neighbours) at RamNet; level 0 is no cell, missing values read 0", 3, 8,
       set_cell},
      {"clock", "YYYY-MM-DD HH:MM:SS", "the phone's date and time (timers go on as they were)", 1, 2, set_clock},
      {"hookchain", "full|free", "a full key hook chain refuses AddKeybMsgHook", 1, 1, set_hookchain},
      {"mediaplayer", "playing|stopped", "the phone's own media player (RamMediaPlayerState)", 1, 1,
       set_mediaplayer},
  };
  return table;
}

std::string set_value(Phone& phone, const std::string& name, const std::vector<std::string>& values) {
  for (const SetName& s : set_names()) {
    // A linear search; the first entry with that name is used.
    if (name != s.name) continue;
    if (values.size() < s.min_values || values.size() > s.max_values)
      return std::string("usage: set ") + s.name + " " + s.values;
    return s.apply(phone, values);
  }
  return "nothing called " + name + " can be set";
}

std::string set_help() {
  std::string help;
  for (const SetName& s : set_names()) help += std::string("  ") + s.name + " " + s.values + ": " + s.what + "\n";
  return help;
}

}  // namespace sim
