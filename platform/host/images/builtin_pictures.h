// The pictures the simulated firmware carries, by number: drawn by the project from simple shapes,
// in the sizes the programs place them at.
#pragma once

#include <vector>

#include "images/pictures.h"

namespace sim {

// The confirm picture a soft key labelled LGP_CONFIRM_PICTURE shows.
constexpr int PICTURE_CONFIRM = 1000;

// The pictograms a text may hold: private-use characters that DrawString draws as these
// pictures in the line (GetPicNByUnicodeSymbol gives the number).
//   0xE1BD arrow to the left   0xE175 disk    0xE176 clock     0xE177 bell (the profile)
//   0xE44C GPRS off            0xE413 GPRS on, connection lost
//   0xE44E GPRS on             0xE411 GPRS connected
// -1 for a character that is no pictogram.
int pictogram_picture(char16_t c);

// nullptr for a number the firmware has no picture of.
const Picture* builtin_picture(int number);
// Every number that has a picture, in order.
std::vector<int> builtin_picture_numbers();

}  // namespace sim
