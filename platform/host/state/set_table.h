// The one table of what a test or a person can set on the phone: `set NAME VALUE...` in the
// runner, set_value() in the tests. Each name says what the services then report.
#pragma once

#include <string>
#include <vector>

namespace sim {

class Phone;

struct SetName {
  const char* name;
  const char* values;  // as the help shows them, "on|off", "DRIVE FREE [TOTAL]"
  const char* what;    // what it changes
  size_t min_values, max_values;
  // Empty on success, else what was wrong with the values.
  std::string (*apply)(Phone& phone, const std::vector<std::string>& values);
};

const std::vector<SetName>& set_names();

// Applies `name` with its values; empty on success, else an error text naming the fault.
std::string set_value(Phone& phone, const std::string& name, const std::vector<std::string>& values);

// The table as help text, one line per name.
std::string set_help();

}  // namespace sim
