// What the bubble help tests do and look at: pictures with bubble help, the
// pointer, the bubble shells and their labels.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <utility>

namespace iconlabel_test {

// The font the tests' status line resource names first.
constexpr const char *kStatusFont = "9x15bold";

// An IconLabel at (x, y) of board with a label, its bubble help text.
Widget helpedPicture(Widget board, int x, int y, const char *text);
// Moves the pointer into w, or off every board when w is null.
void pointAt(Widget w);
// An enter or leave event for w, and the same sent to w's window.
XEvent crossing(Widget w, int type);
void sendCrossing(Widget w, int type);

// The "Bubble_Help" popups of w not being destroyed.
int bubblesOf(Widget w);
// The label of the bubble now shown, null when there is none.
Widget bubbleLabel();
std::string labelText(Widget label);
// The full name of the label's first font, and of a font by its name.
std::string labelFontName(Widget label);
std::string fontName(const char *name);

bool viewable(Window window);
// Where a shell's window is placed on the screen (its outer corner, with
// no window manager), and where a point of w is.
std::pair<int, int> shellPosition(Window window);
std::pair<int, int> rootPoint(Widget w, int x, int y);

}  // namespace iconlabel_test
