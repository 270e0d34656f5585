// The service scan of every phone image: what the code calls is what a scan of the file finds,
// the image carries the stub of no service it does not call, and the simulated phone provides
// every service it calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "binutils.h"
#include "phone.h"
#include "phone_images.h"

namespace images {
namespace {

class ImageServices : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    path_ = image_path(GetParam());
    code_ = disassemble(path_);
    // Every program calls services; finding none would mean the disassembly was not read.
    ASSERT_FALSE(code_.svc_calls.empty());
  }
  std::string path_;
  CodeFacts code_;
};

// The scan reads every byte, so data may add a number, but no call of the code may be missing.
// A number whose low byte is 0 is invisible to the scan by its rule.
TEST_P(ImageServices, ScanFindsEveryServiceTheCodeCalls) {
  std::vector<uint16_t> listed = scan_services(read_bytes(path_));
  for (const SvcCall& call : code_.svc_calls) {
    if ((call.number & 0xFF) == 0) continue;
    EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), call.number))
        << service_line(uint16_t(call.number)) << " called at 0x" << std::hex << call.address;
  }
}

// Each stub is its software interrupt; one that no branch reaches is a service the program
// never calls, which the scan would wrongly report as needed.
TEST_P(ImageServices, CarriesOnlyTheStubsItCalls) {
  for (const SvcCall& call : code_.svc_calls)
    EXPECT_TRUE(code_.branch_targets.count(call.address))
        << service_line(uint16_t(call.number)) << " at 0x" << std::hex << call.address << " is never called";
}

// A program that calls a service the simulated phone lacks would stop with a fault the first time
// it gets there: every service an image calls must be there.
TEST_P(ImageServices, EveryServiceItCallsIsProvided) {
  for (const SvcCall& call : code_.svc_calls)
    EXPECT_TRUE(sim::Phone::provides(call.number))
        << service_line(uint16_t(call.number)) << " called at 0x" << std::hex << call.address;
}

INSTANTIATE_TEST_SUITE_P(Images, ImageServices, ::testing::ValuesIn(phone_programs()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace images
