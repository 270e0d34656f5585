// What the firmware's own GUIs share: the colours, the header with its icons and title, the
// soft-key bar, box frames, and texts given by number.
//
// Texts by number (HEADER_DESC.lgp_id, SOFTKEY_DESC.lgp_id, a menu's title): a value below 0x10000
// is a string of the language pack; LGP_CONFIRM_PICTURE (a soft key's label) draws the confirm
// picture; other values from 0x7FFF0000 up are the firmware's ids of no text (LGP_NULL among
// them) and draw nothing; anything else is the address of an 8-bit text (code page 1251).
#pragma once

#include <cstdint>
#include <string>

#include <firmware/records.h>

#include "screen/screen.h"

namespace sim {

namespace chrome {
const Rgba kBackground{255, 255, 255, 100};
const Rgba kBarBack{0, 64, 128, 100};
const Rgba kBarText{255, 255, 255, 100};
const Rgba kNoBrush{0, 0, 0, 0};
const Rgba kText{0, 0, 0, 100};
const Rgba kHighlight{200, 220, 255, 100};
const Rgba kFrame{128, 128, 128, 100};
const Rgba kBoxBack{255, 255, 230, 100};
const int kTitleFont = 5;
const int kSoftKeyFont = 7;
const int kSide = 2;  // texts keep this far from the edges of their area
}  // namespace chrome

// The text a number stands for; empty for the ids of no text and the confirm picture.
std::u16string text_by_number(int32_t id);

// The header: its rectangle in the bar colour, the icons (a zero-ended list of picture numbers)
// at its left, the title centred in the room left.
void draw_header(Screen& screen, const HEADER_DESC& header);

// The soft-key bar at the bottom of the screen with the labels at left, right and centre; a
// null label leaves its place empty.
void draw_soft_keys(Screen& screen, const int32_t* labels[3]);

// A box's frame: a dark line around a light inside.
void draw_box(Screen& screen, const Box& box);

}  // namespace sim
