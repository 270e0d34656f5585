// Drawing objects: a rectangle and what fills it, drawn by DrawObject. Pictures (SetPropTo_Obj5)
// are the only kind the programs make.
#include <cstdio>
#include <cstring>

#include "images/image_records.h"
#include "phone.h"
#include "svc.h"

using sim::Phone;

extern "C" {

// The rectangle's right and bottom edges are the last column and row inside it.
void svc_StoreXYWHtoRECT(RECT* rect, int x, int y, int w, int h) {
  rect->x = int16_t(x);
  rect->y = int16_t(y);
  rect->x2 = int16_t(x + w - 1);
  rect->y2 = int16_t(y + h - 1);
}

void svc_SetPropTo_Obj5(DRWOBJ* obj, RECT* rect, int, IMGHDR* img) {
  obj->kind = DRWOBJ_PICTURE;
  obj->rc = *rect;
  obj->img = img;
}

// A missing colour is the clear one.
void svc_SetColor(DRWOBJ* obj, const char* pen, const char* brush) {
  static const char kClear[4] = {0, 0, 0, 0};
  std::memcpy(obj->pen, pen ? pen : kClear, 4);
  std::memcpy(obj->brush, brush ? brush : kClear, 4);
}

// The picture's top left corner sits at the rectangle's, and the rectangle clips it.
void svc_DrawObject(DRWOBJ* obj) {
  Phone& phone = Phone::current();
  if (obj->kind != DRWOBJ_PICTURE) {
    char text[64];
    std::snprintf(text, sizeof text, "DrawObject: drawing object of kind %d is not provided", obj->kind);
    phone.fault(text);
  }
  if (!obj->img) return;
  const RECT& rc = obj->rc;
  sim::draw_picture(phone.screen(), sim::picture_of(*obj->img), rc.x, rc.y, sim::Box{rc.x, rc.y, rc.x2, rc.y2});
}

}  // extern "C"
