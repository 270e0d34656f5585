// Convertix: started on a PNG file, writes the picture as a GPF file beside it, then unloads.
// It has no screen; it speaks only when something fails.
#include "frame/frame.h"
#include "frame/image.h"

const APP_DESC app = {
    .name = "Convertix",
    .canvas = CANVAS_FIXED,
};

static char dst[256];

// dst = the path with the file name's extension replaced by "gpf", or ".gpf" added to a name
// without one; 0 when that does not fit. A dot in a folder name is not an extension.
static int MakeGpfName(const char* src) {
  int len = int(strlen(src));
  int stem = len;
  for (int i = len - 1; i >= 0 && src[i] != '\\'; --i) {
    if (src[i] == '.') {
      stem = i;
      break;
    }
  }
  if (stem + int(sizeof ".gpf") > int(sizeof dst)) return 0;
  memcpy(dst, src, size_t(stem));
  strcpy(dst + stem, ".gpf");
  return 1;
}

static void Convert(const char* fname) {
  if (!MakeGpfName(fname)) {
    ShowMSG(2, "Cant save GPF");
    return;
  }
  int w, h;
  uint16_t* pixels = ReadPNG(fname, &w, &h);
  if (!pixels) {
    ShowMSG(2, "Cant read PNG");
    return;
  }
  if (!SaveGPF(dst, pixels, w, h)) ShowMSG(2, "Cant save GPF");
  mfree(pixels);
}

// All the work is done here; then the program has nothing left to do and releases itself.
int main(const char*, const char* fname) {
  if (fname) Convert(fname);
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
  return 0;
}
