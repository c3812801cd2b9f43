// Bubble help, the yellow tooltip of the graphic view's pictures, tabs and
// buttons, and the look-up of a widget's top-level shell.
#pragma once

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

// The bubble shell now shown, or null; at most one exists at a time. It is
// cleared when the shell is destroyed with the widget it hangs under.
extern Widget BHelp;
// The font list of every bubble, made on the first call from the resource
// "Quorlin*statusLine.fontList" (not for the language "ja"); null when there
// is none, and the label's own font applies.
extern XmFontList bubble_font_list;

// An event handler, registered for enter and leave events (and on some
// buttons for button presses) with the text as client data, text a char *.
// Enter shows the text in a bubble under w's lower left corner; leave and a
// button press remove it. Called with the text "D" (event may be null), it
// removes any bubble.
void BubbleHelp(Widget w, XtPointer text, XEvent *event, Boolean *continue_to_dispatch);

// Attaches BubbleHelp to w for events (enter, leave, button press) with a
// copy of text, which goes with w. A null text attaches nothing.
void addBubbleHelp(Widget w, const char *text, EventMask events);

// A bubble of text at left, top of w's own coordinates (either may be
// negative), black on background (a colour name), in place of any bubble
// shown; nothing while w has no window.
void showBubbleHelpAt(Widget w, const char *text, int left, int top, const char *background);
// Removes the bubble shown, if any.
void removeBubbleHelp();

// w itself when it is a window-manager shell, else its nearest ancestor that
// is one; null when there is none or w is null.
Widget GetTopShell(Widget w);
