// Until the status rows are built: the popup follows the pointer on button 3.
#include <Xm/RowColumn.h>

#include "Programs/quorlin/motif/pending.h"

void popupMenu(Widget, XtPointer menu, XEvent *event, Boolean *) {
  if (event->type != ButtonPress || event->xbutton.button != Button3) return;
  XmMenuPosition(static_cast<Widget>(menu), &event->xbutton);
  XtManageChild(static_cast<Widget>(menu));
}
