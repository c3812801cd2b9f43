// The Find Printer dialog under the pointer: Search, Cancel and the port
// picture light up and explain themselves in a bubble while the pointer is
// over them, and the port picture offers the port menu.
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/find_printer.h"
#include "Programs/quorlin/motif/find_printer_internal.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// Where a bubble stands: left of the widget by left, above its bottom edge
// by up.
struct BubbleOffset {
  int left;
  int up;
};
// For a button 52 pixels high, bubble computes y as 52 - 75 = -23, which is above the button's top
// edge, and x as -20.
constexpr BubbleOffset kButtonBubble = {20, 75};
constexpr BubbleOffset kPortBubble = {40, 70};
// The port menu's corner: left of and above the picture's bottom right
// corner by this.
constexpr int kMenuInset = 40;

constexpr const char *kButtonBubbleColour = "yellow";
constexpr const char *kPortBubbleColour = "Yellow";

// Reverses asData: the pointer's own bits are the number, so it must not be dereferenced.
int asInt(XtPointer data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

void showPicture(Widget widget, Pixmap picture) {
  XtVaSetValues(widget, XmNlabelPixmap, static_cast<XtArgVal>(picture), nullptr);
}

void bubble(Widget widget, int message, BubbleOffset offset, const char *colour) {
  Dimension height = 0;
  XtVaGetValues(widget, XmNheight, &height, nullptr);
  char *text = NLSText(message);
  showBubbleHelpAt(widget, text, -offset.left, static_cast<int>(height) - offset.up, colour);
  // The text belongs to this function and is freed once the bubble has been shown.
  FRee(text);
}

void postPortMenu(Widget picture, Widget menu, const XButtonEvent &press) {
  Dimension width = 0;
  Dimension height = 0;
  XtVaGetValues(picture, XmNwidth, &width, XmNheight, &height, nullptr);
  Position x = 0;
  Position y = 0;
  // The inset is taken in the picture's coordinates and then turned into root coordinates. A
  // picture of 100 by 60 puts the menu's corner at (60, 20) inside it; one smaller than the inset
  // gives negative values, which Position can hold, and the corner falls outside.
  XtTranslateCoords(picture, static_cast<Position>(width - kMenuInset),
                    static_cast<Position>(height - kMenuInset), &x, &y);
  // XmMenuPosition takes the place from the event's root coordinates, so a copy of the press is
  // altered and the caller's event stays as it was. The menu is placed before it is managed, which
  // is what posts it.
  XButtonEvent at = press;
  at.x_root = x;
  at.y_root = y;
  XmMenuPosition(menu, &at);
  XtManageChild(menu);
}

}  // namespace

void Ok_cancel(Widget button, XtPointer which, XEvent *event, Boolean *) {
  FindPrinterState *state = findprinter::stateOf(button);
  if (!state || !event) return;
  const bool search = asInt(which) == kSearchButton;
  switch (event->type) {
    case EnterNotify:
      showPicture(button, search ? state->searchHighlighted : state->cancelHighlighted);
      bubble(button, search ? msg::QNStartSearch_2606 : msg::QNCancelSearch_2607, kButtonBubble,
             kButtonBubbleColour);
      break;
    case LeaveNotify:
      showPicture(button, search ? state->searchNormal : state->cancelNormal);
      removeBubbleHelp();
      break;
    case ButtonPress:
      // Only the bubble goes: the pointer is still over the button, so the highlighted picture
      // stays until LeaveNotify.
      removeBubbleHelp();
      break;
    default:
      break;
  }
}

void Changeport(Widget picture, XtPointer data, XEvent *event, Boolean *) {
  auto *state = static_cast<FindPrinterState *>(data);
  if (!state || !event) return;
  switch (event->type) {
    case EnterNotify:
      showPicture(picture, state->portHighlighted);
      bubble(picture, msg::QNRightClickPort_2608, kPortBubble, kPortBubbleColour);
      break;
    case LeaveNotify:
      showPicture(picture, state->portNormal);
      removeBubbleHelp();
      break;
    case ButtonPress:
      // The first button leaves the bubble standing, since its text tells the user which click
      // opens the menu.
      if (event->xbutton.button == Button1) break;
      // The bubble is removed first so that it does not stand over the menu.
      removeBubbleHelp();
      postPortMenu(picture, state->portMenu, event->xbutton);
      break;
    default:
      break;
  }
}

void Popupcallback(Widget entry, XtPointer port, XtPointer) {
  FindPrinterState *state = findprinter::stateOf(entry);
  if (!state) return;
  // Each case changes the stored port and the visible label together, so the dialog shows the port
  // a search will use. Other values change neither.
  switch (asInt(port)) {
    case 1:
      state->port = '1';
      findprinter::showMessage(state->portLabel, msg::QNPrinterPortOne_2609);
      break;
    case 2:
      state->port = '2';
      findprinter::showMessage(state->portLabel, msg::QNPrinterPortTwo_2610);
      break;
    case 9:
      state->port = '9';
      findprinter::showMessage(state->portLabel, msg::QNPrinterPortNine_2611);
      break;
    default:
      break;
  }
}
