/*
 * Finds the host mapping that holds an address by scanning the text of /proc/self/maps, returning
 * its range and its r, w and x permission flags.
 */
#include "arm/host_maps.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace sim::arm {

std::optional<HostRange> host_range_in(const std::string& maps, uint32_t address) {
  std::istringstream lines(maps);
  std::string line;
  while (std::getline(lines, line)) {
    uint64_t begin = 0, end = 0;
    char perms[5] = {};
    // Lines that do not parse are skipped; a range's end is exclusive.
    if (std::sscanf(line.c_str(), "%" SCNx64 "-%" SCNx64 " %4s", &begin, &end, perms) != 3) continue;
    if (address < begin || address >= end) continue;
    return HostRange{begin, end, perms[0] == 'r', perms[1] == 'w', perms[2] == 'x'};
  }
  return std::nullopt;
}

std::optional<HostRange> host_range_at(uint32_t address) {
  std::ifstream in("/proc/self/maps");
  std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return host_range_in(maps, address);
}

}  // namespace sim::arm
