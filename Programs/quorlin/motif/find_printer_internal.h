// What the Find Printer dialog's units share: the placement of a child in
// its form, pictures of the icon directory and the state behind a widget.
#pragma once

#include <X11/Intrinsic.h>

struct FindPrinterState;

namespace findprinter {

// A child's place in a form: rows top to bottom and columns left to right
// in fractions of the form's base.
struct Cell {
  int top;
  int bottom;
  int left;
  int right;
};

// The attachments of cell, written to args (room for kPlaceArgs); their
// count.
constexpr Cardinal kPlaceArgs = 8;
Cardinal placeIn(const Cell &cell, Arg *args);

// A picture of the icon directory in widget's colours; the unspecified
// pixmap when it cannot be read.
Pixmap iconPicture(Widget widget, const char *name);

// The dialog's state, the user data of its toggles, buttons, port picture
// and menu entries; null for any other widget.
FindPrinterState *stateOf(Widget widget);

// Sets a label's (or button's) text to the catalogue message.
void showMessage(Widget label, int message);

}  // namespace findprinter
