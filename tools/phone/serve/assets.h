// The page's files (tools/phone/page/), built into the runner so that it serves them from
// anywhere, without a network.
#pragma once

#include <string_view>

namespace serve {

struct Asset {
  std::string_view path;  // "/" for the page itself
  std::string_view type;
  std::string_view body;
};

// The file served at `path`; nullptr when none.
const Asset* find_asset(std::string_view path);

}  // namespace serve
