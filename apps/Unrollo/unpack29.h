// The RAR 2.9 decoder: LZ blocks with Huffman-coded literals and matches.
#pragma once

#include "unpack.h"

// Resets what a non-solid entry must not inherit.
void UnpInitData29(void);
void Unpack29(bool solid);
