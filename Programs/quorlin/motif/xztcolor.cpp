// Colours by name in the main window's colour map, with black as the
// fallback, the LEDs' mixed colours, and the search of a widget tree by user
// data.
#include <X11/IntrinsicP.h>
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/Xm.h>

#include <map>

#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/panel_look.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "Programs/quorlin/motif/xztoppanel_internal.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// What the colour functions share for the life of the process. ready covers display, map and
// black; haveBlackPixel and haveNamed guard values fetched later, and mixes keeps one pixel for
// each combination of LED colours already asked for.
struct ColourState {
  Display *display = nullptr;
  Colormap map = 0;
  XColor black = {};
  bool ready = false;
  bool haveBlackPixel = false;
  Pixel blackPixel = 0;
  bool haveNamed = false;
  Rgb named[kLedColourCount];
  std::map<int, Pixel> mixes;
};

ColourState &state() {
  static ColourState colours;
  return colours;
}

void badColour() {
  NLSCreateErrorNode(msg::QNbadColor_772, NLSInformationType, "Bad Color", nullptr, "Black");
}

// The first use takes the display and colour map of the main window's
// screen and allocates black; tried again next time when that fails.
bool ready() {
  ColourState &s = state();
  if (s.ready) return true;
  // The main window is preferred; topLevel serves while there is none.
  Widget window = shellWindow ? shellWindow : topLevel;
  if (!window) return false;
  s.display = XtDisplay(window);
  s.map = DefaultColormapOfScreen(XtScreen(window));
  XColor exact;
  if (!XAllocNamedColor(s.display, s.map, "black", &s.black, &exact)) {
    badColour();
    return false;
  }
  s.ready = true;
  return true;
}

// Searches depth first and tests a widget before its children, so the outermost match on a branch
// wins. A null key matches the first widget without user data.
Widget search(Widget widget, XtPointer key) {
  if (!widget) return nullptr;
  XtPointer data = nullptr;
  XtVaGetValues(widget, XmNuserData, &data, nullptr);
  if (data == key) return widget;
  // A pulldown menu is not a child of its cascade button, so the search has to follow the submenu
  // id; a button without a menu ends in null.
  if (XmIsCascadeButton(widget) || XmIsCascadeButtonGadget(widget)) {
    Widget menu = nullptr;
    XtVaGetValues(widget, XmNsubMenuId, &menu, nullptr);
    return search(menu, key);
  }
  if (!XtIsComposite(widget)) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(widget, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i)
    if (Widget hit = search(children[i], key)) return hit;
  return nullptr;
}

}  // namespace

// With a name, allocates that colour; with null, the red, green and blue already in colour. A
// failed allocation returns 0 with black filled in, but when no display is ready colour is left
// untouched, so callers should initialise it.
int xGetColor(const char *name, XColor *colour) {
  if (!ready()) return 0;
  ColourState &s = state();
  if (name) {
    XColor exact;
    if (XAllocNamedColor(s.display, s.map, name, colour, &exact)) return 1;
  } else if (XAllocColor(s.display, s.map, colour)) {
    return 1;
  }
  *colour = s.black;
  return 0;
}

Pixel xGetColorPixel(const char *name) {
  ColourState &s = state();
  // Black is fetched once as the answer for names that cannot be allocated. If even black fails,
  // the result is 0 and the next call tries again.
  if (!s.haveBlackPixel) {
    XColor black = {};
    if (!xGetColor("black", &black)) return 0;
    s.blackPixel = black.pixel;
    s.haveBlackPixel = true;
  }
  XColor colour = {};
  return xGetColor(name, &colour) ? colour.pixel : s.blackPixel;
}

Pixel ledPixel(int colours) {
  ColourState &s = state();
  if (auto known = s.mixes.find(colours); known != s.mixes.end()) return known->second;
  if (!s.haveNamed) {
    for (int i = 0; i < kLedColourCount; ++i) {
      XColor colour = {};
      if (xGetColor(kLedColourNames[i], &colour))
        s.named[i] = {colour.red, colour.green, colour.blue};
    }
    // The components count as known only when the display was ready; otherwise the names are
    // looked up again for the next new mix.
    s.haveNamed = s.ready;
  }
  const Rgb mix = mixLedColours(colours, s.named);
  XColor colour = {};
  colour.red = mix.red;
  colour.green = mix.green;
  colour.blue = mix.blue;
  colour.flags = DoRed | DoGreen | DoBlue;
  // The null name asks for the mixed components themselves. If the allocation is refused, colour
  // now holds black, and that pixel is what gets stored for this combination.
  xGetColor(nullptr, &colour);
  s.mixes[colours] = colour.pixel;
  return colour.pixel;
}

Widget xFindChild(Widget widget, XtPointer key) { return search(widget, key); }
