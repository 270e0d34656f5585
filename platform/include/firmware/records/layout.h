// How the record headers state a fixed layout: sizes and offsets checked in both builds.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define FW_LAYOUT(type, size) static_assert(sizeof(type) == (size), #type " size")
#define FW_OFFSET(type, field, off) static_assert(offsetof(type, field) == (off), #type "." #field)
