// Tests boot a simulated phone in-process on a fresh folder of drives and drive it as a person
// would, through the same Controls the runner uses. After each test the phone must have reported
// no fault and no program that ended may have left anything behind.
//
// The build of the programs is the fixture's other parameter besides the family: PHONE_BUILD=arm
// runs every test on the phone images (ARM code on the emulated CPU) instead of the host images.
// The build registers each program's tests under both (the ARM run's names begin "arm:"); the
// same goldens serve both, since a difference between the builds is a fault.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/controls.h"
#include "phone.h"

namespace phonetest {

using Settings = std::vector<std::pair<std::string, std::string>>;

class PhoneTest : public ::testing::Test {
 protected:
  PhoneTest();
  ~PhoneTest() override;
  void TearDown() override;

  // Boots the phone on the build under test; options.drives and options.images are filled in
  // when empty.
  sim::Phone& boot(sim::PhoneOptions options = {});
  // Boots a phone of the family with the family's screen.
  sim::Phone& boot(sim::Family family);
  sim::Phone& phone() { return *phone_; }
  sim::Controls& controls() { return *controls_; }

  // Starts a program as the runner's `start` does (booting a phone first if there is none);
  // false, with the reason added as a failure, when it cannot be loaded.
  bool start(const std::string& name, const std::optional<std::string>& file = std::nullopt);
  std::vector<std::string> texts() const { return controls_->texts(); }
  // The texts of the message boxes shown so far.
  std::vector<std::string> messages() const { return controls_->messages(); }

  // Host path of a phone path such as "0:\ZBin\a.txt" (names as given, UTF-8).
  std::string host_path(const std::string& phone_path) const;
  void put_file(const std::string& phone_path, const std::string& bytes) const;
  void make_folder(const std::string& phone_path) const;
  std::string read_file(const std::string& phone_path) const;

  // A program's settings file, "D:\ZBin\etc\NAME.bcfg".
  static std::string settings_path(const std::string& name, int drive = 4);
  // Writes `block` (a settings block's bytes) as the file, then the values, as bcfg sets them.
  void put_settings(const std::string& phone_path, const std::string& block, const Settings& values = {});
  // Changes one value in a settings file, as bcfg does.
  void set_setting(const std::string& phone_path, const std::string& name, const std::string& value);

  // Message 1010 to the interface task as another program sends it: the request (receiver, which
  // may be null, sender and data word) lies in the phone's memory until the message is handled.
  void send_ipc(const char* to, const char* from, int param, void* data = nullptr);

  // Compares the screen with golden/<name>.png beside the test, exactly. A mismatch writes the
  // actual, expected and difference images next to the build; UPDATE_GOLDENS=1 rewrites goldens.
  void expect_screen(const std::string& name);

  std::string drives_;
  std::unique_ptr<sim::Phone> phone_;
  std::unique_ptr<sim::Controls> controls_;
  bool expect_clean_ = true;  // a test that provokes faults or leaks clears it
  // The build the phone runs: PHONE_BUILD's (host unless it says arm); the ARM path's own tests
  // set it.
  sim::Build build_;
};

}  // namespace phonetest
