// Starting by path, as ExecuteFile does (wide path, 0, 8-bit parameter):
// - a path naming a file on the drives that ends in ".elf" starts the host image of that name
//   (loader.h), with that path as its own path and the parameter as its file argument;
// - the association loader's path (associations.h) makes the phone read the list again;
// - another file on the drives starts the program its extension has in the list (RUN=, an ".elf"
//   on the drives), with the RUN path as own path and the file's path as file argument;
// - anything else is only logged.
// Each call logs "EXEC <path> -> <program>" ("none" when nothing started) and returns 1 when a
// program started; its main runs as a job of the loader, after the caller's handler.
#pragma once

#include <string>

namespace sim {

class Phone;

// Reads 0:\Zbin\etc\extension.cfg into the loader's list (at boot and when asked).
void read_associations(Phone& phone);

int execute_file(Phone& phone, const std::string& path, const char* parameter);

}  // namespace sim
