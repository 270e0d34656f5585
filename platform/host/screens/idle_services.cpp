// The idle screen's services: its canvas and the unload of the idle-screen hooks.
#include <algorithm>

#include "phone.h"
#include "screens/idle_screen.h"
#include "svc.h"

using sim::Phone;

extern "C" {

// Faults unless `canvas` is the address of the idle screen's wallpaper; the corners are sorted, so
// they may come in either order.
void svc_DrawCanvas(void* canvas, int x1, int y1, int x2, int y2, int) {
  const void* idle = sim::idle_canvas();
  if (!idle || canvas != idle) Phone::current().fault("DrawCanvas on something that is not the idle screen's canvas");
  sim::Box box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  sim::paint_wallpaper(box);
}

void svc_SEQKILLER(CSM_RAM* csm, void (*onclose)(CSM_RAM*), void* image) {
  Phone& phone = Phone::current();
  if (!onclose) phone.fault("SEQKILLER without a close handler");
  // The close handler runs before the image is released; a null handler or an address that is no
  // program's start faults.
  phone.call(onclose, csm);
  if (!phone.request_release(image)) phone.fault("SEQKILLER with an address that is no program's start");
}

// Hands out the address of svc_SEQKILLER itself.
void* svc_SEQKILLER_ADR(void) { return reinterpret_cast<void*>(&svc_SEQKILLER); }

}  // extern "C"
