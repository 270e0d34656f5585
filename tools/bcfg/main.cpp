// bcfg: the settings editor. Lists the records of a .bcfg file and changes one value, writing
// the file in place only when the whole new block is valid. The running phone learns of the
// change from the runner's "reconfig" command.
#include <iostream>
#include <string>

#include "block.h"

namespace {

int usage() {
  std::cerr << "usage: bcfg list FILE\n"
               "       bcfg set FILE NAME VALUE\n"
               "NAME is a setting's name as list shows it (a name that repeats at one level is NAME#2\n"
               "from its second record on), or its levels and name joined by '/'. VALUE as list shows it:\n"
               "numbers, texts unquoted, a choice's label, X,Y, LEFT,TOP,RIGHT,BOTTOM, HH:MM,\n"
               "on or off, colours as four hexadecimal bytes (FF FF FF 64).\n";
  return 2;
}

int fail(const std::string& why) {
  std::cerr << "bcfg: " << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  std::string error;
  if (command == "set" && argc == 5) return bcfg::set_in_file(argv[2], argv[3], argv[4], error) ? 0 : fail(error);
  if (command != "list" || argc != 3) return usage();
  std::string bytes;
  if (!bcfg::read_file(argv[2], bytes, error)) return fail(error);
  auto records = bcfg::parse(bytes, error);
  if (!records) return fail(std::string(argv[2]) + ": " + error);
  std::cout << bcfg::list(bytes, *records);
  return 0;
}
