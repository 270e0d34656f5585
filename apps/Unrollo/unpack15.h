// The RAR 1.5 decoder: fixed prefix codes over adaptive orderings, no code tables in the stream.
#pragma once

#include "unpack.h"

void Unpack15(bool solid);
