// The bubble texts of the graphic view are copies held by their widgets, so
// that a reloaded catalogue or status definition never leaves a bubble
// pointing at freed text.
#include <cstdlib>
#include <cstring>

#include "Programs/quorlin/motif/bubble_help.h"

namespace {

void freeText(Widget, XtPointer text, XtPointer) { free(text); }

}  // namespace

void addBubbleHelp(Widget w, const char *text, EventMask events) {
  if (!w || !text) return;
  char *copy = strdup(text);
  if (!copy) return;
  XtAddEventHandler(w, events, False, BubbleHelp, copy);
  XtAddCallback(w, XtNdestroyCallback, freeText, copy);
}
