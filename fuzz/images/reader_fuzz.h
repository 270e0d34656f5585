// What the picture reader fuzz targets share. The readers are the frame's phone code, built for
// these targets with every service name turned into the simulated phone's implementation; they
// run inside one simulated phone for the whole run, as the phone's own code.
#pragma once

#include <firmware/records.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The frame's functions under test (frame/image.h, which phone code includes).
IMGHDR* _ReadBMP(char* buf, int len);
IMGHDR* _ReadPNG(char* buf, int len);
IMGHDR* _ReadGPF(char* buf, int len);

namespace sim {
class Phone;
}

namespace fuzz {

// The one simulated phone of the run, on drives of its own; and the host path of a file on its
// drive 4.
sim::Phone& phone();
std::string drive4_file(const std::string& name);

// Hands the input to the reader as a block of the phone's heap, as the loader does. An image it
// makes is drawn (which reads every pixel it claims) and released; the heap must then hold what it
// held before.
void run_reader(IMGHDR* (*reader)(char* buf, int len), const uint8_t* data, size_t size);

}  // namespace fuzz
