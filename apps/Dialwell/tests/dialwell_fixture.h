// Dialwell's tests: a phone of each family with an address book, the SIM on the test network
// 001-01, and Dialwell running; the probe for its tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "family_fixture.h"
#include "loader/image.h"
#include "loader/loader.h"

namespace dialwelltest {

using Rows = std::vector<std::string>;
using Settings = std::vector<std::pair<std::string, std::string>>;

// The address book from phonerecords' text in the host folder of 0:\System\apo\addr.
void write_book(const std::string& text, const std::string& host_folder);

extern const char kNetworkFile[];  // 4:\ZBin\etc\Dialwell_001-01.bcfg
extern const char kImsi[];          // 001010123456789

class DialwellTest : public phonetest::FamilyTest {
 protected:
  void SetUp() override;
  // The address book from phonerecords' text.
  void book(const std::string& text);
  // The network's settings file: the defaults with these values changed.
  void settings(const Settings& values, const std::string& file = kNetworkFile);
  void start_dialwell();
  // Keys typed one after another (characters as their key codes).
  void type(const std::string& keys);
  // What the build and redraws leave once the worker and the interface are done.
  void settle();
  Rows texts() const;
  bool shows(const std::string& text) const;
  std::vector<std::string> log_with(const std::string& prefix) const;
  // The dialler open on top.
  bool dialler_open();
};

// Dialwell's functions in the probe program.
class Probe {
 public:
  explicit Probe(sim::Controls& controls);
  ~Probe();
  void* function(const char* name) const;
  sim::Phone& phone() { return phone_; }

 private:
  sim::Phone& phone_;
  const sim::Image* image_ = nullptr;
};

}  // namespace dialwelltest
