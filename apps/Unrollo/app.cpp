// Unrollo has no screen and no CSM; the frame only needs its unload hook.
#include "frame/frame.h"
#include "unpack.h"

const APP_DESC app = {
    .name = "Unrollo",
    .canvas = CANVAS_FIXED,
    .unload = UnpackFree,
};
