// Until the operator-panel window is built: the row's picture opens nothing
// and stays released.
#include "Programs/quorlin/motif/pending.h"
#include "Programs/quorlin/motif/xztbutton.h"

void popup(Widget toggle, XtPointer, XtPointer) { xSetButton(toggle, 0); }
