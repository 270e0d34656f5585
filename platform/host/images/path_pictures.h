// Pictures by path: DrawImg, GetImgWidth and GetImgHeight take, besides a built-in picture's
// number, the address of an 8-bit path (any address from 0x10000 up) of a PNG file on the drives.
//
// A file is decoded once, to 8-bit red, green, blue and alpha, and kept by its path together
// with its size and modification time: a file that changed is decoded again. A file that is
// missing, is no PNG, is damaged or larger than 1024 × 1024 has no picture: nothing is drawn and
// its sides measure 0. Drawing blends each pixel over the screen by its alpha; fully opaque
// pixels hide the texts beneath, as other pictures do.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace sim {

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4, rows top to bottom
};

class PathPictures {
 public:
  static constexpr int kLargestSide = 1024;

  // The picture of the file at host_path, or nullptr.
  const RgbaPicture* get(const std::string& host_path);

 private:
  struct Kept {
    uint64_t size;
    std::timespec modified;
    bool decoded;  // false: the file is no picture
    RgbaPicture picture;
  };
  std::map<std::string, Kept> kept_;
};

// Draws the picture with its top left corner at (x, y), clipped to the screen.
void draw_rgba_picture(Screen& screen, const RgbaPicture& picture, int x, int y);

}  // namespace sim
