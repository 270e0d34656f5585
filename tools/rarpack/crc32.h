// CRC-32 (the IEEE polynomial, reflected), as the archive headers record it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rarpack {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace rarpack
