// phonerecords TEXT FOLDER: makes FOLDER an address book or organizer store (the files of
// "0:\System\apo\addr" or "0:\System\apo\app") from a UTF-8 text; see phonerecords.h.
#include <fstream>
#include <iostream>
#include <iterator>

#include "phonerecords.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: phonerecords TEXT FOLDER\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "phonerecords: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto records = phonerecords::parse(text, error);
  if (!records || !phonerecords::write_store(*records, argv[2], error)) {
    std::cerr << "phonerecords: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  return 0;
}
