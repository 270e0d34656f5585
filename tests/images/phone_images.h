// The phone images under test and the service scan's rule, written again from its description
// so that the program's own scan has something independent to be compared with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace images {

// Every program the build makes a phone image of: the suite's, then those only the tests start.
std::vector<std::string> phone_programs();
std::string image_path(const std::string& program);
std::string read_bytes(const std::string& path);

// Every offset p from 3: byte p is 0xEF, byte p-1 is 0 and byte p-3 is not; the number is bytes
// p-3 and p-2, little-endian. Distinct numbers, the first 128 found, sorted.
std::vector<uint16_t> scan_services(const std::string& bytes);
// "%X:%s" with the service's name from the table, or "unknown".
std::string service_line(uint16_t number);

}  // namespace images
