// Pictures by number (built into the firmware) and by path (PNG files on the drives). A number of
// no picture, or a path of no picture, draws nothing and measures 0.
#include <cstring>

#include "files/files.h"
#include "images/builtin_pictures.h"
#include "images/path_pictures.h"
#include "phone.h"
#include "svc.h"

using sim::Phone;

namespace {

constexpr unsigned kFirstPath = 0x10000;
constexpr size_t kLongestPath = 255;

// The picture of a path: `picture` is the address of an 8-bit path.
const sim::RgbaPicture* picture_at_path(int picture) {
  const char* path = reinterpret_cast<const char*>(uintptr_t(unsigned(picture)));
  Phone& phone = Phone::current();
  auto host = phone.files().host_path(std::string_view(path, strnlen(path, kLongestPath + 1)));
  return host ? phone.pictures().get(*host) : nullptr;
}

}  // namespace

extern "C" {

void svc_DrawImg(int x, int y, int picture) {
  sim::Screen& screen = Phone::current().screen();
  if (unsigned(picture) >= kFirstPath) {
    if (const sim::RgbaPicture* pic = picture_at_path(picture)) sim::draw_rgba_picture(screen, *pic, x, y);
  } else if (const sim::Picture* pic = sim::builtin_picture(picture)) {
    sim::draw_picture(screen, *pic, x, y, screen.bounds());
  }
}

int svc_GetImgWidth(int picture) {
  if (unsigned(picture) >= kFirstPath) {
    const sim::RgbaPicture* pic = picture_at_path(picture);
    return pic ? pic->width : 0;
  }
  const sim::Picture* pic = sim::builtin_picture(picture);
  return pic ? pic->width : 0;
}

// The picture a pictogram character draws as; 0x10000 for a character that is none.
int svc_GetPicNByUnicodeSymbol(int wchar) {
  int number = wchar >= 0 && wchar <= 0xFFFF ? sim::pictogram_picture(char16_t(wchar)) : -1;
  return number < 0 ? 0x10000 : number;
}

int svc_GetImgHeight(int picture) {
  if (unsigned(picture) >= kFirstPath) {
    const sim::RgbaPicture* pic = picture_at_path(picture);
    return pic ? pic->height : 0;
  }
  const sim::Picture* pic = sim::builtin_picture(picture);
  return pic ? pic->height : 0;
}

}  // extern "C"
