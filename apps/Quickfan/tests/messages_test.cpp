// Quickfan's fixed texts as bytes, against Python's code page 1251 encoding of how they read:
// the start-up and reload messages, the fallback menu and the screen without a menu.
#include <firmware/constants.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "input/input.h"
#include "quickfan_fixture.h"
#include "text/codepage.h"

namespace quickfan {
namespace {

std::string hex(const std::string& bytes) {
  std::string out;
  char pair[3];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    out += pair;
  }
  return out;
}

std::map<std::string, std::string> python_texts() {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("/usr/bin/python3 " TEXTS_SCRIPT, "r"), pclose);
  std::map<std::string, std::string> out;
  char line[512];
  while (pipe && std::fgets(line, sizeof line, pipe.get())) {
    std::istringstream fields(line);
    std::string key, bytes;
    fields >> key >> bytes;
    out[key] = bytes;
  }
  return out;
}

int Filler(int, int) { return KEYHOOK_NEXT; }

class MessagesTest : public QuickfanTest {
 protected:
  void SetUp() override { expected_ = python_texts(); }
  // The bytes of the last message shown since the last look, as the program passed them.
  std::string shown() {
    Rows lines = messages();
    if (lines.empty()) return "(none)";
    return hex(sim::cp1251_from_utf8(lines.back().substr(std::string("MSG 2 ").size())));
  }
  std::string expected(const std::string& key) { return expected_.at(key); }
  std::map<std::string, std::string> expected_;
};

TEST_F(MessagesTest, StartAndReload) {
  default_menu();
  boot();
  // No memory for even the fallback menu.
  phone().heap().fail_after(0);
  start();
  phone().heap().clear_failures();
  phone().run_until_idle();
  EXPECT_EQ(shown(), expected("load_failed"));
  EXPECT_EQ(phone().log().lines().back(), "END Quickfan");

  // A full hook chain.
  while (phone().input().add_hook(Filler, true)) {
  }
  start();
  EXPECT_EQ(shown(), expected("hook_failed"));
  EXPECT_EQ(phone().log().lines().back(), "END Quickfan");
  while (phone().input().remove_hook(Filler)) {
  }

  start();
  open();
  controls().key(GREEN_BUTTON);
  EXPECT_EQ(shown(), expected("reloaded"));
  open();
  phone().heap().fail_after(0);
  controls().key(GREEN_BUTTON);
  phone().heap().clear_failures();
  EXPECT_EQ(shown(), expected("reload_failed"));
  controls().wait(2 * 216);  // the message goes
  open();
  Rows screen = texts();
  ASSERT_EQ(screen.size(), 1u);
  EXPECT_EQ(hex(sim::cp1251_from_utf8(screen[0])), expected("no_menu"));
  controls().key('*');
}

// A hook mode outside 0 and 1 (a settings file cannot give one: the frame keeps a choice in its
// range), asked of the installer directly.
TEST_F(MessagesTest, HookModeOutOfRange) {
  default_menu();
  boot();
  LoaderProbe probe(controls());
  ASSERT_EQ(probe.load(), 0);
  EXPECT_EQ(probe.start_key_hook(2), 0);
  EXPECT_EQ(shown(), expected("hook_failed"));
  EXPECT_EQ(phone().log().lines().back(), "END QuickfanProbe");
}

TEST_F(MessagesTest, FallbackMenuAndEmptyFile) {
  boot();
  menu_files({{"mnu\\main.mnu", ""}});
  LoaderProbe probe(controls());
  ASSERT_EQ(probe.load(), 0);
  EXPECT_EQ(shown(), expected("empty_file"));
  const MENU* menu = probe.root();
  ASSERT_EQ(menu->count, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(hex(sim::cp1251_from_utf8(wide_text(menu->items[i].label))), expected("fallback_" + std::to_string(i + 1)));
}

}  // namespace
}  // namespace quickfan
