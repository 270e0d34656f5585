// Items of a firmware input dialog, as the screen programs build them.
#pragma once

#include <firmware.h>

// Appends an item of `type` (ECT_*) holding the text of `ws` (up to 256 characters) to the
// edit-control queue `eq`; the item's number, or 0 when memory is short.
int AddDialogItem(void* eq, int type, const WSHDR* ws);
