// The pictures the simulated firmware carries, by number: drawn by the project from simple shapes,
// in the sizes the programs place them at.
#pragma once

#include <vector>

#include "images/pictures.h"

namespace sim {

// The confirm picture a soft key labelled LGP_CONFIRM_PICTURE shows.
constexpr int PICTURE_CONFIRM = 1000;
// The pictograms U+E100..U+E104 that texts show beside numbers (home, mobile, work, fax, other),
// as pictures of their own: GetPicNByUnicodeSymbol's answer.
constexpr int PICTURE_FIRST_PICTOGRAM = 1100;
constexpr char16_t FIRST_PICTOGRAM = 0xE100;
constexpr int PICTOGRAMS = 5;

// nullptr for a number the firmware has no picture of.
const Picture* builtin_picture(int number);
// Every number that has a picture, in order.
std::vector<int> builtin_picture_numbers();

}  // namespace sim
