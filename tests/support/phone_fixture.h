// Tests boot a simulated phone in-process on a fresh folder of drives and drive programs through
// the same calls the runner uses. After each test the phone must have reported no fault and no
// program that ended may have left anything behind.
//
// The build of the programs is the fixture's other parameter besides the family: PHONE_BUILD=arm
// runs every test on the phone images (ARM code on the emulated CPU) instead of the host images.
// The build registers each program's tests under both (the ARM run's names begin "arm:"); the
// same goldens serve both, since a difference between the builds is a fault.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "phone.h"

namespace phonetest {

class PhoneTest : public ::testing::Test {
 protected:
  PhoneTest();
  ~PhoneTest() override;
  void TearDown() override;

  // Boots the phone on the build under test; options.drives and options.images are filled in
  // when empty.
  sim::Phone& boot(sim::PhoneOptions options = {});
  sim::Phone& phone() { return *phone_; }

  // Host path of a phone path such as "0:\ZBin\a.txt" (names as given, UTF-8).
  std::string host_path(const std::string& phone_path) const;
  void put_file(const std::string& phone_path, const std::string& bytes) const;
  void make_folder(const std::string& phone_path) const;
  std::string read_file(const std::string& phone_path) const;

  // Compares the screen with golden/<name>.png beside the test, exactly. A mismatch writes the
  // actual, expected and difference images next to the build; UPDATE_GOLDENS=1 rewrites goldens.
  void expect_screen(const std::string& name);

  std::string drives_;
  std::unique_ptr<sim::Phone> phone_;
  bool expect_clean_ = true;  // a test that provokes faults or leaks clears it
  // The build the phone runs: PHONE_BUILD's (host unless it says arm); the ARM path's own tests
  // set it.
  sim::Build build_;
};

}  // namespace phonetest
