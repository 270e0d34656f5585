// Unrollo has no screen and no CSM; the frame only needs its unload hook.
#include "frame/frame.h"
#include "unpack.h"

const APP_DESC app = {
    .name = "Unrollo",
    .canvas = CANVAS_FIXED,
    .screen_create = nullptr,
    .gui_create = nullptr,
    .gui_close = nullptr,
    .redraw = nullptr,
    .key = nullptr,
    .csm_create = nullptr,
    .message = nullptr,
    .csm_close = nullptr,
    .unload = UnpackFree,
};
