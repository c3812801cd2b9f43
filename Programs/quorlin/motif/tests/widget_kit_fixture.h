// Helpers of the widget kit's and the menus' tests: the binary's one X
// start-up (the client under its own name in a private tree, with the
// language's resource file, on a private X server), a form to build in, what
// a test reads back from widgets and pictures, standard output collected,
// tiny XPM pictures.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace widgetkit {

// A managed form in an unrealized shell of its own.
Widget board(Dimension width = 300, Dimension height = 200);

// The text of a widget's label string ("" without one).
std::string labelText(Widget widget);
// The text of an XmString resource of a widget ("" without one).
std::string resourceText(Widget widget, const char *resource);

// The pixels of a picture, row by row.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned long> values;
  unsigned long at(int x, int y) const { return values[static_cast<size_t>(y * width + x)]; }
};
Pixels readPixels(Display *display, Pixmap picture, int width, int height);

// The pixel of a colour "#rrggbb" on the 24-bit screens of the tests.
unsigned long rgb(int red, int green, int blue);

// An XPM picture: colours ("<chars> c #rrggbb" or "<chars> s <symbol> c ...")
// and one text per row.
std::string xpm(const std::vector<std::string> &colours, const std::vector<std::string> &rows);

// Collects what fd 1 receives while it lives.
class StandardOutputCapture {
 public:
  StandardOutputCapture();
  ~StandardOutputCapture();
  StandardOutputCapture(const StandardOutputCapture &) = delete;
  StandardOutputCapture &operator=(const StandardOutputCapture &) = delete;
  std::string finish();

 private:
  int saved_ = -1;
  FILE *file_ = nullptr;
};

}  // namespace widgetkit
