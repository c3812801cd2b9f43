// The armed and insensitive looks of a picture.
#include <Xm/Xm.h>

#include "Programs/quorlin/motif/xztpixmap.h"

namespace {

// Every row of the insensitive stipple: every second pixel column set.
constexpr unsigned char kStippleRow = 0xAA;
// Eight rows of eight pixels take one byte a row, which is why the row buffer has this length too.
constexpr int kStippleSize = 8;
// How far the armed look moves the image up and to the left.
constexpr int kArmedShift = 2;

struct Geometry {
  unsigned width = 0;
  unsigned height = 0;
  unsigned depth = 0;
};

// Asks the X server, so it works for a pixmap that has no cache record.
Geometry geometryOf(Display *display, Pixmap picture) {
  Geometry g;
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned border = 0;
  XGetGeometry(display, picture, &root, &x, &y, &g.width, &g.height, &border, &g.depth);
  return g;
}

Pixel backgroundOf(Widget widget) {
  Pixel background = 0;
  XtVaGetValues(widget, XmNbackground, &background, nullptr);
  return background;
}

}  // namespace

Pixmap createArmedPixmap(Widget widget, Pixmap picture) {
  if (!widget || !picture || picture == XmUNSPECIFIED_PIXMAP) return XmUNSPECIFIED_PIXMAP;
  Display *display = XtDisplayOfObject(widget);
  const Geometry g = geometryOf(display, picture);
  // The copy below needs source and target of one depth, so the new pixmap takes the picture's.
  Pixmap armed = XCreatePixmap(display, picture, g.width, g.height, g.depth);
  GC gc = XCreateGC(display, armed, 0, nullptr);
  XSetForeground(display, gc, backgroundOf(widget));
  // A new pixmap has undefined contents, and the shifted copy leaves a strip at the right and
  // bottom uncovered.
  XFillRectangle(display, armed, gc, 0, 0, g.width, g.height);
  // The sizes are unsigned, so subtracting the shift from a width of 1 would wrap to a huge
  // number. A 16 by 16 picture copies 14 by 14 pixels from (2,2) to (0,0).
  if (g.width > kArmedShift && g.height > kArmedShift) {
    XCopyArea(display, picture, armed, gc, kArmedShift, kArmedShift, g.width - kArmedShift,
              g.height - kArmedShift, 0, 0);
  }
  XFreeGC(display, gc);
  return armed;
}

Pixmap createInsensitivePixmap(Widget widget, Pixmap picture) {
  if (!widget || !picture || picture == XmUNSPECIFIED_PIXMAP) return XmUNSPECIFIED_PIXMAP;
  Display *display = XtDisplayOfObject(widget);
  const Geometry g = geometryOf(display, picture);
  Pixmap insensitive = XCreatePixmap(display, picture, g.width, g.height, g.depth);
  GC gc = XCreateGC(display, insensitive, 0, nullptr);
  XCopyArea(display, picture, insensitive, gc, 0, 0, g.width, g.height, 0, 0);
  char rows[kStippleSize];
  for (char &row : rows) row = static_cast<char>(kStippleRow);
  Pixmap stipple = XCreateBitmapFromData(display, picture, rows, kStippleSize, kStippleSize);
  XSetForeground(display, gc, backgroundOf(widget));
  XSetStipple(display, gc, stipple);
  // Paints only where a stipple bit is set. Bitmap data starts at the lowest bit, so columns 1, 3,
  // 5 and 7 of each eight take the background and the others keep the image copied above.
  XSetFillStyle(display, gc, FillStippled);
  XFillRectangle(display, insensitive, gc, 0, 0, g.width, g.height);
  XFreeGC(display, gc);
  XFreePixmap(display, stipple);
  return insensitive;
}
