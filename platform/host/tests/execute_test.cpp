// ExecuteFile: programs by their ".elf" path, files by the program their extension has in
// extension.cfg, the association loader rereading the list, and what starts nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "phone_fixture.h"
#include "svc.h"
#include "text/wide.h"

namespace {

using Texts = std::vector<std::string>;

class ExecuteTest : public phonetest::PhoneTest {
 protected:
  // Put before any boot, so every test's phone has the program file and the data file; the empty
  // .elf is found by its path.
  ExecuteTest() {
    put_file("0:\\ZBin\\Probe.elf", "");  // the program file the path names
    put_file("0:\\Data\\args.prb", "a file Probe opens");
  }
  // The path is copied into a phone text buffer sized to it, and the idle run lets the started
  // program finish before anything is checked. Returns what ExecuteFile returned.
  int execute(const std::string& path, const char* parameter = nullptr) {
    WSHDR* ws = svc_AllocWS(int(path.size()));
    svc_wsprintf(ws, "%t", path.c_str());
    int result = svc_ExecuteFile(ws, nullptr, parameter);
    svc_FreeWS(ws);
    phone().run_until_idle();
    return result;
  }
  Texts logged(const std::string& word) { return phone().log().with(word); }
};

// Probe started with "args" in its file argument shows its own path and the argument.
TEST_F(ExecuteTest, AnElfStartsItsProgramWithItsOwnPathAndTheParameter) {
  boot();
  // The path is spelled in another case from the file on the drive and still starts Probe.
  EXPECT_EQ(execute("0:\\zbin\\PROBE.ELF", "show args"), 1);
  // The EXEC line keeps the path as given and names the program started.
  EXPECT_EQ(logged("EXEC"), Texts{"EXEC 0:\\zbin\\PROBE.ELF -> Probe"});
  EXPECT_EQ(messages(), (Texts{"0:\\zbin\\PROBE.ELF", "show args"}));
  // The program has ended by the time execute() returns.
  EXPECT_EQ(logged("END"), Texts{"END Probe"});
}

struct Case {
  const char* what;
  const char* extensions;  // extension.cfg
  const char* path;
  int result;
  const char* exec;  // the EXEC line's program
};

TEST_F(ExecuteTest, AFileStartsTheProgramItsExtensionHas) {
  // The section name matches in any case; junk before the section spoils the list, while junk
  // after it does not. A missing file, no association, a missing program or no list at all returns
  // 0, logged as "none".
  const Case cases[] = {
      {"associated", "[prb]\r\nRUN=0:\\ZBin\\Probe.elf\r\n", "0:\\Data\\args.prb", 1, "Probe"},
      {"extension in another case", "[PRB]\r\nRUN=0:\\ZBin\\Probe.elf\r\n", "0:\\Data\\args.prb", 1, "Probe"},
      {"missing file", "[prb]\r\nRUN=0:\\ZBin\\Probe.elf\r\n", "0:\\Data\\none.prb", 0, "none"},
      {"no association", "[txt]\r\nRUN=0:\\ZBin\\Probe.elf\r\n", "0:\\Data\\args.prb", 0, "none"},
      {"a program that is not there", "[prb]\r\nRUN=0:\\ZBin\\Gone.elf\r\n", "0:\\Data\\args.prb", 0, "none"},
      {"damaged before the section", "junk\r\n[prb]\r\nRUN=0:\\ZBin\\Probe.elf\r\n", "0:\\Data\\args.prb", 0,
       "none"},
      {"damaged after the section", "[prb]\r\nRUN=0:\\ZBin\\Probe.elf\r\njunk\r\n", "0:\\Data\\args.prb", 1, "Probe"},
      {"no extension.cfg", nullptr, "0:\\Data\\args.prb", 0, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written before boot, so the new phone reads this case's list.
    if (c.extensions) put_file("0:\\ZBin\\etc\\extension.cfg", c.extensions);
    boot();
    EXPECT_EQ(execute(c.path), c.result);
    // An EXEC line is logged even when nothing starts.
    EXPECT_EQ(logged("EXEC").back(), std::string("EXEC ") + c.path + " -> " + c.exec);
    if (c.result) {
      // Probe is given its own path first, then the file it was started for.
      EXPECT_EQ(messages(), (Texts{"0:\\ZBin\\Probe.elf", c.path})) << "own path, then the file";
    }
    std::error_code ec;
    // The error_code keeps a missing file from throwing, so the "no extension.cfg" case starts
    // without a list left by an earlier case.
    std::filesystem::remove(host_path("0:\\ZBin\\etc\\extension.cfg"), ec);
  }
}

TEST_F(ExecuteTest, StartingTheAssociationLoaderReadsTheListAgain) {
  boot();
  // With no list at boot, the file starts nothing.
  EXPECT_EQ(execute("0:\\Data\\args.prb"), 0);
  put_file("0:\\ZBin\\etc\\extension.cfg", "[prb]\r\nRUN=0:\\ZBin\\Probe.elf\r\n");
  // This path starts the association loader, which the log names "associations", and the list
  // written after boot is read again.
  EXPECT_EQ(execute("0:\\Zbin\\Daemons\\Vara.elf"), 1);
  EXPECT_EQ(logged("EXEC").back(), "EXEC 0:\\Zbin\\Daemons\\Vara.elf -> associations");
  // The file now starts its program without another boot.
  EXPECT_EQ(execute("0:\\Data\\args.prb"), 1);
}

}  // namespace
