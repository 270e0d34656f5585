// What the picture reader fuzz targets share. The readers are the frame's phone code, built for
// these targets with every service name turned into the simulated phone's implementation; they
// run inside one simulated phone for the whole run, as the phone's own code.
#pragma once

#include <firmware/records.h>

#include <cstddef>
#include <cstdint>

// The frame's functions under test (frame/image.h, which phone code includes).
IMGHDR* _ReadBMP(char* buf, int len);
IMGHDR* _ReadPNG(char* buf, int len);
IMGHDR* _ReadGPF(char* buf, int len);

namespace fuzz {

// Hands the input to the reader as a block of the phone's heap, as the loader does. An image it
// makes is drawn (which reads every pixel it claims) and released; the heap must then hold what it
// held before.
void run_reader(IMGHDR* (*reader)(char* buf, int len), const uint8_t* data, size_t size);

}  // namespace fuzz
