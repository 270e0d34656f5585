// Built-in pictures by number. A number of no picture draws nothing and measures 0, as the
// firmware's empty slots do.
#include <cstdio>

#include "images/builtin_pictures.h"
#include "phone.h"
#include "svc.h"

using sim::Phone;

namespace {

// Numbers from 0x10000 on are paths of picture files, which this phone does not read.
const sim::Picture* picture_numbered(int picture, const char* service) {
  if (unsigned(picture) >= 0x10000) {
    char text[80];
    std::snprintf(text, sizeof text, "%s of a picture file is not provided", service);
    Phone::current().fault(text);
  }
  return sim::builtin_picture(picture);
}

}  // namespace

extern "C" {

void svc_DrawImg(int x, int y, int picture) {
  if (const sim::Picture* pic = picture_numbered(picture, "DrawImg")) {
    sim::Screen& screen = Phone::current().screen();
    sim::draw_picture(screen, *pic, x, y, screen.bounds());
  }
}

int svc_GetImgWidth(int picture) {
  const sim::Picture* pic = picture_numbered(picture, "GetImgWidth");
  return pic ? pic->width : 0;
}

int svc_GetImgHeight(int picture) {
  const sim::Picture* pic = picture_numbered(picture, "GetImgHeight");
  return pic ? pic->height : 0;
}

}  // extern "C"
