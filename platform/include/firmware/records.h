// Records exchanged with the firmware. Their layouts are fixed (32-bit words, little-endian),
// so they use fixed-width fields and no enums; the static_asserts hold in both builds.
// One header per area under records/; this one includes them all.
#pragma once

#include "records/layout.h"
#include "records/geometry.h"
#include "records/text.h"
#include "records/tasks.h"
#include "records/files.h"
#include "records/time.h"
#include "records/pictures.h"
#include "records/dialogs.h"
#include "records/config.h"
#include "records/idle.h"
#include "records/lzma.h"
#include "records/newsgold.h"
#include "records/sound.h"
#include "records/network.h"
#include "records/menus.h"
