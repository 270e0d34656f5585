// The phone's drives, mapped onto host folders. (Being written.)
#pragma once

#include <string>
#include <vector>

namespace sim {

class Files {
 public:
  explicit Files(std::string root) : root_(std::move(root)) {}
  // Open files and searches an image still holds; closed.
  std::vector<std::string> drop_owned(int owner) { (void)owner; return {}; }

 private:
  std::string root_;
};

}  // namespace sim
