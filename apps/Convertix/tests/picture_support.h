// What the picture tests share: PNG files made here, the pixels an independent decoder (PIL) sees
// in a file, the pixel formats' conversions, and ImageProbe, the program that runs the frame's
// image functions for a test.
#pragma once

#include <firmware/records.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "phone.h"

namespace pictures {

// A PNG file of 8-bit RGBA pixels, row by row.
std::string png_file(int w, int h, const std::vector<uint8_t>& rgba);

struct Decoded {
  bool refused = false;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel
};
// Every file through PIL in one run (16-bit samples cut to their high byte, as the phone does).
std::map<std::string, Decoded> decode_independently(const std::vector<std::string>& paths);
// The files of a corpus folder with this extension, sorted.
std::vector<std::string> corpus_files(const std::string& folder, const std::string& extension);

// The conversions the readers apply, from an RGBA pixel.
uint8_t rgb332_of(const uint8_t* rgba);
uint16_t rgb565_of(const uint8_t* rgba);
// From the colours of a BMP pixel: 24-bit keeps 6 bits of green, 16-bit 5.
uint16_t bmp565_of(const uint8_t* rgba, int bits_per_pixel);

// The test program of the frame's image functions, started without a file; its functions run as
// its own code, so its heap blocks are its own.
class ImageProbe {
 public:
  explicit ImageProbe(sim::Controls& controls);
  int load(const std::string& phone_path);
  void draw(int img, int x, int y);
  int height(int img);
  void free(int img);
  IMGHDR* screenshot();
  void png_enabled(bool on);
  // Heap blocks the program holds now.
  size_t blocks() const;

 private:
  void* function(const char* name) const;

  sim::Phone& phone_;
  sim::Image* image_ = nullptr;
};

inline IMGHDR* record(int img) { return reinterpret_cast<IMGHDR*>(static_cast<intptr_t>(img)); }
inline int handle(IMGHDR* img) { return static_cast<int>(reinterpret_cast<intptr_t>(img)); }
// The pixels of a format 8 record.
std::vector<uint16_t> pixels565(const IMGHDR& img);

}  // namespace pictures
