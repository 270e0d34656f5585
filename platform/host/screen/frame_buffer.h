// Where the phone's frame buffer lies (RamScreenBuffer): a read-write area at a fixed address
// beside the flash window, so that the address a program prints is the same in every run. One
// screen at a time holds it; a screen made while another holds it keeps its pixels elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

constexpr uintptr_t kFrameBuffer = 0x9FF00000;
constexpr size_t kFrameBufferSize = 0x100000;

// The area, cleared, for `pixels` 16-bit pixels; nullptr when another screen holds it or it is
// too small.
uint16_t* claim_frame_buffer(size_t pixels);
void release_frame_buffer(const uint16_t* buffer);

}  // namespace sim
