// The radio cells as RamNet reports them: the serving cell (0) and neighbours 1 to 6, each a
// NET_CELL record; a level of 0 is no cell. One model for every program that reads the network.
#pragma once

#include <firmware/records.h>

#include <array>

namespace sim {

struct NetworkState {
  std::array<NET_CELL, NET_CELLS> cells = {{
      {60, 7012, 3305, 62, 34, 34, 0, 12},
      {75, 7013, 3305, 71, 25, 25, 0, 0},
      {512, 7021, 3305, 80, 16, 20, 0, 0},
      {88, 7044, 3306, 93, 3, 3, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
  }};
};

}  // namespace sim
