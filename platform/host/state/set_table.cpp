#include "state/set_table.h"

#include "phone.h"
#include "state/phone_state.h"
#include "tasks.h"

namespace sim {

namespace {

std::string set_lock(Phone& phone, const std::vector<std::string>& v) {
  if (v[0] != "on" && v[0] != "off") return "lock is on or off, not " + v[0];
  phone.state().keypad_locked = v[0] == "on";
  return {};
}

}  // namespace

const std::vector<SetName>& set_names() {
  static const std::vector<SetName> table = {
      {"lock", "on|off", "the keypad lock (IsUnlocked)", 1, 1, set_lock},
  };
  return table;
}

std::string set_value(Phone& phone, const std::string& name, const std::vector<std::string>& values) {
  for (const SetName& row : set_names()) {
    if (name != row.name) continue;
    if (values.size() < row.min_values || values.size() > row.max_values)
      return "usage: set " + name + " " + row.values;
    std::string error = row.apply(phone, values);
    if (error.empty()) {
      // What the screens show may have changed.
      phone.tasks().pend_redraw();
      phone.run_until_idle();
    }
    return error;
  }
  return "nothing to set called " + name;
}

std::string set_help() {
  std::string help;
  for (const SetName& row : set_names())
    help += std::string("  set ") + row.name + " " + row.values + "  " + row.what + "\n";
  return help;
}

}  // namespace sim
