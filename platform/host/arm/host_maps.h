// The host's own memory map, as the kernel (or qemu's user mode) lists it in /proc/self/maps:
// which addresses are mapped and how they may be used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim::arm {

struct HostRange {
  uint64_t begin = 0;
  uint64_t end = 0;  // past the last byte
  bool read = false;
  bool write = false;
  bool execute = false;
};

// The mapped range holding `address` in a text in the /proc/self/maps format; nothing when no
// range holds it.
std::optional<HostRange> host_range_in(const std::string& maps, uint32_t address);

// The same, read from this process's map now.
std::optional<HostRange> host_range_at(uint32_t address);

}  // namespace sim::arm
