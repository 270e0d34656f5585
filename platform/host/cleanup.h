// The one way a part of the phone gives back what a program held when its image goes.
//
// Every part that keeps resources on a program's behalf (heap blocks, timers, key hooks, CSMs and
// GUIs, open files, and whatever later modules add) implements ImageResources and registers once
// with the phone (Phone::add_resources). When an image is released, the phone asks every part in
// the order they registered; each releases what the image still owns and answers one line per
// thing it found ("timer", "block of 8 bytes"), which the phone logs as "LEAK <program> <line>".
#pragma once

#include <string>
#include <vector>

namespace sim {

struct Image;

class ImageResources {
 public:
  virtual ~ImageResources() = default;
  // Releases what `image` still holds (by its id, or by code or records inside its range).
  virtual std::vector<std::string> release_owned(const Image& image) = 0;
};

}  // namespace sim
