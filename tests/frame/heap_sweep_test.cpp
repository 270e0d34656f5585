// Every program of the suite, started with too little memory: with the heap's room for it rising
// from nothing in steps up to what it needs, each start either comes up or ends at once, never
// faulting, never leaving anything behind and always releasing its image; with enough memory it
// starts and closes cleanly at switch-off. The list of programs is the build's, so a program
// added later is covered.
#include <filesystem>
#include <fstream>

#include "archive.h"
#include "crc32.h"
#include "encoder.h"
#include "family_fixture.h"
#include "loader/loader.h"
#include "tasks/tasks.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> suite_programs() {
  std::vector<std::string> names;
  std::ifstream in(PROGRAM_LIST);
  for (std::string name; std::getline(in, name);)
    if (!name.empty()) names.push_back(name);
  return names;
}

// What a program is started on, for those that work on a file; the rest start without one.
struct Opened {
  const char* program;
  const char* file;
};
const Opened kOpened[] = {
    {"Convertix", "4:\\Pictures\\sunset.png"},
    {"Unrollo", "0:\\Misc\\pack.rar"},
};

// A stored entry and one the decoder must unpack (so the window is needed).
std::string small_archive() {
  std::vector<uint8_t> text(3000, 'a');
  rarpack::FileBlock stored;
  stored.name = "stored.txt";
  stored.unp_ver = 20;
  stored.method = rarpack::kMethodStore;
  stored.packed = text;
  stored.unp_size = uint32_t(text.size());
  stored.file_crc = rarpack::crc32(text.data(), text.size());
  rarpack::FileBlock packed;
  packed.name = "packed.txt";
  packed.flags = uint16_t(rarpack::dictionary_flags(0x400000));
  packed.unp_size = uint32_t(text.size());
  packed.file_crc = stored.file_crc;
  packed.packed = rarpack::Encoder().pack(text.data(), text.size(), false);
  std::vector<uint8_t> out = rarpack::archive_start();
  for (const auto& block : {rarpack::file_block(stored), rarpack::file_block(packed), rarpack::end_block()})
    out.insert(out.end(), block.begin(), block.end());
  return std::string(out.begin(), out.end());
}

using Case = std::tuple<std::string, sim::Family>;

class HeapSweep : public phonetest::PhoneTest, public ::testing::WithParamInterface<Case> {
 protected:
  HeapSweep() {
    fs::copy(DATA_DRIVES, drives_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    put_file("0:\\Misc\\pack.rar", small_archive());
  }
  const std::string& program() const { return std::get<0>(GetParam()); }
  const char* file() const {
    for (const Opened& o : kOpened)
      if (program() == o.program) return o.file;
    return nullptr;
  }
  // A fresh phone of the family whose heap holds at most `room` bytes more than the phone's own;
  // starts the program and lets a few seconds pass. True when it stayed loaded.
  bool start_with(size_t room) {
    sim::PhoneOptions options;
    options.family = std::get<1>(GetParam());
    options.width = sim::family_screen(options.family).width;
    options.height = sim::family_screen(options.family).height;
    boot(options);
    phone().heap().set_limit(phone().heap().used() + room);
    phone().heap().reset_peak();
    base_ = phone().heap().used();
    std::optional<std::string> on;
    if (file()) on = file();
    EXPECT_TRUE(PhoneTest::start(program(), on));
    controls().wait(3 * 216);
    return !phone().loader().images().back()->released;
  }
  size_t base_ = 0;
};

TEST_P(HeapSweep, StartsOrEndsCleanlyWithAnyMemory) {
  bool starts = start_with(64u << 20);
  size_t need = phone().heap().peak() - base_;
  // A program that needs what this phone does not offer yet is another matter than memory.
  for (const std::string& fault : phone().faults())
    if (fault.find("is not provided by the simulated phone") != std::string::npos) {
      expect_clean_ = false;
      GTEST_SKIP() << fault;
    }
  ASSERT_EQ(phone().faults(), std::vector<std::string>{});
  ASSERT_EQ(phone().leaks(), std::vector<std::string>{});
  // With room to spare it also closes cleanly when the phone is switched off.
  controls().switch_off();
  ASSERT_EQ(phone().faults(), std::vector<std::string>{});
  ASSERT_EQ(phone().leaks(), std::vector<std::string>{});
  const size_t steps = 48;
  size_t step = std::max<size_t>(8, need / steps);
  for (size_t room = 0; room <= need; room += step) {
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(need) + " bytes");
    bool started = start_with(room);
    EXPECT_EQ(phone().faults(), std::vector<std::string>{});
    EXPECT_EQ(phone().leaks(), std::vector<std::string>{});
    if (started) break;
    if (HasFailure()) return;
  }
  EXPECT_TRUE(starts || phone().loader().images().back()->released);
}

INSTANTIATE_TEST_SUITE_P(Programs, HeapSweep,
                         ::testing::Combine(::testing::ValuesIn(suite_programs()),
                                            ::testing::Values(sim::Family::sgold, sim::Family::newsgold)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::get<0>(info.param) + "_" +
                                  (std::get<1>(info.param) == sim::Family::sgold ? "sgold" : "newsgold");
                         });

}  // namespace

namespace {

class NoMemory : public phonetest::PhoneTest {};

// A screen application whose CSM, or whose GUI, cannot be made says so and unloads.
TEST_F(NoMemory, AScreenApplicationSaysSoAndUnloads) {
  for (int made : {0, 1}) {
    SCOPED_TRACE(made ? "no GUI" : "no CSM");
    boot();
    phone().heap().fail_after(made);
    ASSERT_TRUE(PhoneTest::start("Tickle"));
    phone().heap().clear_failures();
    EXPECT_EQ(phone().log().with("MSG"), std::vector<std::string>{"MSG 1 Not enough memory!"});
    EXPECT_EQ(phone().log().with("END"), std::vector<std::string>{"END Tickle"});
    EXPECT_EQ(phone().tasks().csms().size(), sim::kPhoneCsms) << "only the phone's own CSMs";
  }
}

}  // namespace
