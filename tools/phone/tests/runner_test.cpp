// The runner's script: commands, keys, texts and the errors a script can make.
#include <sstream>

#include "phone_fixture.h"
#include "script.h"

namespace {

class Runner : public phonetest::PhoneTest {
 protected:
  bool play(const std::string& script) {
    std::istringstream in(script);
    out_.str("");
    err_.str("");
    return runner::play(controls(), in, out_, err_);
  }
  std::ostringstream out_, err_;
};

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
  ASSERT_TRUE(play("start Lookwise\nkey '#'\nlongpress 60\nwait 216\ntexts\nquit\nkey 26\n"));
  // The keys only move the highlight; quit ends the script before the last key opens a drive.
  EXPECT_EQ(out_.str(), "0:\n4:\n");
}

struct BadLine {
  const char* script;
  const char* error;
};

TEST_F(Runner, ReportsScriptErrorsWithTheirLine) {
  boot();
  for (const BadLine& bad : {BadLine{"frobnicate\n", "line 1: unknown command frobnicate"},
                             BadLine{"\nkey\n", "line 2: usage: key KEY"},
                             BadLine{"key 'ab'\n", "line 1: bad key 'ab'"},
                             BadLine{"key 300\n", "line 1: bad key 300"},
                             BadLine{"wait -5\n", "line 1: bad tick count -5"},
                             BadLine{"start \"Look\n", "line 1: unclosed quote"},
                             BadLine{"start Nothing\n", "line 1: no program Nothing"}}) {
    EXPECT_FALSE(play(bad.script)) << bad.script;
    EXPECT_NE(err_.str().find(bad.error), std::string::npos) << err_.str();
  }
}

}  // namespace
