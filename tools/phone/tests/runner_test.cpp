// The runner's script: commands, keys, texts and the errors a script can make.
#include <fstream>
#include <iterator>
#include <sstream>

#include "phone_fixture.h"
#include "screen/screen.h"
#include "script.h"
#include "state/phone_state.h"
#include "state/set_table.h"
#include "tasks/tasks.h"

namespace {

// Reads the whole file as raw bytes; if the file cannot be opened the stream yields nothing and
// the result is empty.
std::string read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Runner : public phonetest::PhoneTest {
 protected:
  // Clears both streams first, so each call's checks see only this script's output and errors;
  // returns runner::play's verdict, which is false when the script has an error.
  bool play(const std::string& script) {
    std::istringstream in(script);
    out_.str("");
    err_.str("");
    return runner::play(controls(), in, out_, err_);
  }
  std::ostringstream out_, err_;
};

// With a file in 0:\Misc, key 26 opens the highlighted drive 0:, so texts prints the folder's
// "..", then "Misc", one per line.
TEST_F(Runner, PlaysKeysAndPrintsTheVisibleTexts) {
  put_file("0:\\Misc\\a.txt", "x");
  boot();
  ASSERT_TRUE(play("start Lookwise   # the browser\n"
                   "key 26\n"
                   "texts\n"));
  EXPECT_EQ(out_.str(), "..\nMisc\n");
}

TEST_F(Runner, CharacterKeysAndWaitMoveTheProgram) {
  boot();
  // The expected output is still the drive list, which shows that a character key, a long press
  // and a wait only move the highlight.
  ASSERT_TRUE(play("start Lookwise\nkey '#'\nlongpress 60\nwait 216\ntexts\nquit\nkey 26\n"));
  // The keys only move the highlight; quit ends the script before the last key opens a drive.
  EXPECT_EQ(out_.str(), "0:\n4:\n");
}

TEST_F(Runner, HashInsideQuotesIsTextAndAWordBeginningWithItAComment) {
  boot();
  // A quoted argument keeps its '#' and its space, so the error names the whole "No #Such".
  EXPECT_FALSE(play("start \"No #Such\" # the rest is a comment\n"));
  EXPECT_NE(err_.str().find("no program may be called No #Such"), std::string::npos) << err_.str();
  EXPECT_FALSE(play("key '#'  # the key, then a comment\nwait 5#x\n"));
  EXPECT_NE(err_.str().find("line 2: bad tick count 5#x"), std::string::npos) << err_.str();
}

TEST_F(Runner, SetsTheStateSwitchesOffAndWritesEnlargedShots) {
  boot();
  std::string shot = drives_ + "/shot.png";
  ASSERT_TRUE(play("set lock on\nset gprs connected on\nshot \"" + shot + "\" 3\n")) << err_.str();
  EXPECT_TRUE(phone().state().modes.locked);
  EXPECT_TRUE(phone().state().gprs.connected);
  std::string png = read_host_file(shot);
  ASSERT_GE(png.size(), 24u);
  // Reads a big-endian 32-bit value; a PNG's width sits at byte 16 and its height at byte 20,
  // after the 8-byte signature and the IHDR chunk's length and type. At scale 3 the 132x176 screen
  // becomes 396x528.
  auto be32 = [&](size_t at) { return uint8_t(png[at]) << 24 | uint8_t(png[at + 1]) << 16 | uint8_t(png[at + 2]) << 8 | uint8_t(png[at + 3]); };
  EXPECT_EQ(be32(16), 3 * 132) << "width in the header";
  EXPECT_EQ(be32(20), 3 * 176) << "height";
  ASSERT_TRUE(play("start Lookwise\nswitchoff\n")) << err_.str();
  EXPECT_EQ(phone().log().with("END"), std::vector<std::string>{"END Lookwise"});
  EXPECT_EQ(phone().tasks().csms().size(), 1u);
}

TEST_F(Runner, PostedMessagesReachTheDaemons) {
  // Feastly draws today's names after any message that reaches it.
  put_file("0:\\ZBin\\etc\\jmena.cfg", "15.6:Vit\r\n");
  boot();
  ASSERT_TRUE(play("start Feastly\ntexts\n"));
  EXPECT_EQ(out_.str(), "12:00\n");
  // 0x7FFF is read as hexadecimal and 2732 as decimal; names are expected after 0x7FFF and after
  // "2732 0", and not after 2732 without a parameter.
  ASSERT_TRUE(play("post 0x7FFF\ntexts\npost 2732\ntexts\npost 2732 0\ntexts\n"));
  EXPECT_EQ(out_.str(), "12:00\nVit \n12:00\n12:00\nVit \n");
}

// The switch-off another program sends Loadglyph: a hexadecimal id and a negative parameter.
TEST_F(Runner, PostTakesHexadecimalIdsAndNegativeParameters) {
  boot();
  ASSERT_TRUE(play("start Loadglyph\npost 0xDE 100\npost 0xDE 100\n")) << err_.str();
  // The column before the newest, full height: a sample taken for the -1 would move it one left,
  // the switch-off takes the strip away.
  uint16_t bar = phone().screen().pixel(129, 156);
  // Posting 0x7FFF alone leaves the sampled pixel as it was, so the later difference comes from
  // the -1 post.
  ASSERT_TRUE(play("post 0x7FFF\n")) << err_.str();
  ASSERT_EQ(phone().screen().pixel(129, 156), bar);
  ASSERT_TRUE(play("post 0xDE -1\npost 0x7FFF\n")) << err_.str();
  EXPECT_NE(phone().screen().pixel(129, 156), bar);
  EXPECT_NE(phone().screen().pixel(128, 156), bar);
}

// A script and a piece of text that the error stream must contain.
struct BadLine {
  const char* script;
  const char* error;
};

TEST_F(Runner, ReportsScriptErrorsWithTheirLine) {
  boot();
  // Line numbers count from 1 and include blank lines. 0x1FFFFFFFF needs 33 bits, so as a
  // parameter or a data word it is refused.
  for (const BadLine& bad : {BadLine{"frobnicate\n", "line 1: unknown command frobnicate"},
                             BadLine{"\nkey\n", "line 2: usage: key KEY"},
                             BadLine{"key 'ab'\n", "line 1: bad key 'ab'"},
                             BadLine{"key 300\n", "line 1: bad key 300"},
                             BadLine{"wait -5\n", "line 1: bad tick count -5"},
                             BadLine{"start \"Look\n", "line 1: unclosed quote"},
                             BadLine{"start Nothing\n", "line 1: no program Nothing"},
                             BadLine{"set lock maybe\n", "line 1: bad value maybe (on or off)"},
                             BadLine{"set\n", "line 1: usage: set NAME VALUE"},
                             BadLine{"shot a.png 0\n", "line 1: bad scale 0"},
                             BadLine{"post x\n", "line 1: bad message id x"},
                             BadLine{"post 1 2 3\n", "line 1: usage: post ID [PARAM]"},
                             BadLine{"post 5 0x1FFFFFFFF\n", "line 1: bad parameter 0x1FFFFFFFF"},
                             BadLine{"ipc \"Taskolo\"\n", "line 1: usage: ipc \"RECEIVER\" PARAM [DATA]"},
                             BadLine{"ipc \"Taskolo\" two\n", "line 1: bad parameter two"},
                             BadLine{"ipc \"Taskolo\" 2 0x1FFFFFFFF\n", "line 1: bad data word 0x1FFFFFFFF"},
                             BadLine{"answer yes\n", "line 1: no box to answer"},
                             BadLine{"answer maybe\n", "line 1: answer yes or answer no, not maybe"},
                             BadLine{"screen kitchen\n", "line 1: no phone screen kitchen"},
                             BadLine{"absent Teleport\n", "line 1: no service Teleport"}}) {
    // Each case must fail. Because play clears err_, each case is checked only against its own
    // error.
    EXPECT_FALSE(play(bad.script)) << bad.script;
    EXPECT_NE(err_.str().find(bad.error), std::string::npos) << err_.str();
  }
}

// The README's tables name every command of the script and every name `set` takes.
TEST(RunnerReadme, ListsEveryCommandAndSettableName) {
  // README_PATH comes from the build. The command table is the text between the "Script commands"
  // heading and the "Names of `set`" heading; both must exist, in that order.
  std::string readme = read_host_file(README_PATH);
  size_t commands_at = readme.find("Script commands"), names_at = readme.find("Names of `set`");
  ASSERT_TRUE(commands_at != std::string::npos && names_at != std::string::npos && commands_at < names_at);
  std::string commands = readme.substr(commands_at, names_at - commands_at);
  for (const std::string& usage : runner::command_usages(false)) {
    // Each usage begins with its command word, which the table must show either before a space or
    // as a whole code span.
    std::string command = usage.substr(0, usage.find(' '));
    bool listed = commands.find("`" + command + " ") != std::string::npos ||
                  commands.find("`" + command + "`") != std::string::npos;
    EXPECT_TRUE(listed) << command;
  }
  std::string names = readme.substr(names_at);
  // Each name must begin a table row, written as "| `name ".
  for (const sim::SetName& name : sim::set_names())
    EXPECT_NE(names.find(std::string("\n| `") + name.name + " "), std::string::npos) << name.name;
}

}  // namespace
