// The fixture's GoogleTest before the X headers, whose macros (None) it
// would trip on.
#include "Programs/quorlin/motif/tests/IconLabel_fixture.h"

#include "Programs/quorlin/motif/tests/bubble_help_checks.h"

#include <X11/IntrinsicP.h>
#include <X11/Xatom.h>
#include <Xm/Xm.h>

#include <cstring>

#include "Programs/quorlin/motif/IconLabel.h"
#include "Programs/quorlin/motif/bubble_help.h"

namespace iconlabel_test {

// Puts label pictures wired to BubbleHelp on a board, sets the pointer or crossing events on them,
// and reads the outcome back from the widget tree and the server. The handler can be reached by
// warping the real pointer, by sending an event through the server, or by passing the event built
// here straight to BubbleHelp. The first two need the event loop to run before anything shows. The
// handler keeps the text pointer itself as its client data, so the characters must outlive the
// widget.
Widget helpedPicture(Widget board, int x, int y, const char *text) {
  Widget w = XtVaCreateManagedWidget("picture", iconLabelWidgetClass, board, XtNx, x, XtNy, y,
                                     XtNlabel, "Tray", nullptr);
  XtAddEventHandler(w, EnterWindowMask | LeaveWindowMask | ButtonPressMask, False, BubbleHelp,
                    const_cast<char *>(text));
  return w;
}

void pointAt(Widget w) {
  if (w) {
    // The offset counts from w's origin, so w must be realized: with None as destination the same
    // call would be a relative move.
    XWarpPointer(display(), None, XtWindow(w), 0, 0, 0, 0, 2, 2);
  } else {
    XWarpPointer(display(), None, DefaultRootWindow(display()), 0, 0, 0, 0, 0, 0);
  }
  XFlush(display());
}

XEvent crossing(Widget w, int type) {
  XEvent event = {};
  event.xcrossing.type = type;
  event.xcrossing.display = display();
  event.xcrossing.window = XtWindow(w);
  event.xcrossing.mode = NotifyNormal;
  event.xcrossing.detail = NotifyAncestor;
  return event;
}

void sendCrossing(Widget w, int type) {
  XEvent event = crossing(w, type);
  // The mask must name an event the client selected on this window, or the server delivers
  // nothing.
  XSendEvent(display(), XtWindow(w), False, type == EnterNotify ? EnterWindowMask : LeaveWindowMask,
             &event);
  XFlush(display());
}

int bubblesOf(Widget w) {
  int count = 0;
  for (Cardinal i = 0; i < w->core.num_popups; ++i) {
    Widget popup = w->core.popup_list[i];
    // Destruction during dispatch is put off, so a dying popup can still be listed; it is left out
    // here.
    count += strcmp(XtName(popup), "Bubble_Help") == 0 && !popup->core.being_destroyed;
  }
  return count;
}

Widget bubbleLabel() {
  if (!BHelp) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(BHelp, XtNchildren, &children, XtNnumChildren, &count, nullptr);
  return count == 1 ? children[0] : nullptr;
}

std::string labelText(Widget label) {
  XmString shown = nullptr;
  XtVaGetValues(label, XmNlabelString, &shown, nullptr);
  char *text = static_cast<char *>(
      XmStringUnparse(shown, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  std::string result = text ? text : "";
  XtFree(text);
  XmStringFree(shown);
  return result;
}

namespace {

std::string fullName(XFontStruct *font) {
  unsigned long atom = 0;
  // The FONT property holds an atom naming the font in full, so an alias and the font it stands
  // for compare equal.
  if (!font || !XGetFontProperty(font, XA_FONT, &atom)) return "";
  char *name = XGetAtomName(display(), static_cast<Atom>(atom));
  std::string result = name ? name : "";
  XFree(name);
  return result;
}

}  // namespace

std::string labelFontName(Widget label) {
  XmFontList fonts = nullptr;
  XtVaGetValues(label, XmNfontList, &fonts, nullptr);
  XmFontContext context = nullptr;
  if (!fonts || !XmFontListInitFontContext(&context, fonts)) return "";
  XmStringCharSet charset = nullptr;
  XFontStruct *font = nullptr;
  std::string name;
  if (XmFontListGetNextFont(context, &charset, &font)) name = fullName(font);
  // XmFontListGetNextFont allocates the charset for the caller, while the font still belongs to
  // the list.
  XtFree(charset);
  XmFontListFreeFontContext(context);
  return name;
}

std::string fontName(const char *name) {
  XFontStruct *font = XLoadQueryFont(display(), name);
  std::string result = fullName(font);
  if (font) XFreeFont(display(), font);
  return result;
}

bool viewable(Window window) {
  XWindowAttributes attributes = {};
  // IsViewable also requires mapped ancestors, not just the window itself.
  return XGetWindowAttributes(display(), window, &attributes) && attributes.map_state == IsViewable;
}

std::pair<int, int> shellPosition(Window window) {
  XWindowAttributes attributes = {};
  XGetWindowAttributes(display(), window, &attributes);
  return {attributes.x, attributes.y};
}

std::pair<int, int> rootPoint(Widget w, int x, int y) {
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display(), XtWindow(w), DefaultRootWindow(display()), x, y, &root_x,
                        &root_y, &child);
  return {root_x, root_y};
}

}  // namespace iconlabel_test
