// Writes the task switcher's names file for the phone's own CSMs, which carry no names: one line
// "%08X name" per descriptor, from the phone's own table. Screens go by their titles, those with a
// bearer (browser, Java) by a "Java" name the switcher replaces by the bearer's, the call screen
// and the service CSMs are hidden ("!SKIP!").
//   csmlist OUTPUT
#include <cstdio>
#include <string>

#include "screens/phone_screens.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: csmlist OUTPUT\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  for (const sim::PhoneCsmEntry& e : sim::phone_csm_table()) {
    std::string name = e.bearer ? "Java" : e.title;
    if (e.name.empty() || e.name == "call") name = "!SKIP!";
    std::fprintf(out, "%08X %s\r\n", unsigned(e.descriptor), name.c_str());
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
