// The RAR 2.0 decoder: LZ blocks and multimedia blocks of 1 to 4 predicted channels.
#pragma once

#include "unpack.h"

// Resets what a non-solid entry must not inherit.
void UnpInitData20(void);
void Unpack20(bool solid);
