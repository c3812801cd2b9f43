// The empty forms, dialogs and help window of quorlin_char.
#include "Programs/quorlin/core/motif_services.h"

// Does nothing in each body, so that the core links and runs its form calls without a windowed
// front end; ShowHelp alone returns a value, 0, and the nodes passed in are left untouched.
void flushXEvents() {}

void xParseMenu(MenuNode *, int) {}
void xSCList(ListNode *, int) {}
void xString(StringNode *, int) {}
void xNumber(NumberNode *, int) {}
void xError(ErrorNode *, int) {}
void xStatic(StaticNode *, int) {}
int ShowHelp(void *) { return 0; }
void xQueueError(NodePtr *) {}

void xShowAccept() {}
void xHideAccept() {}
void xShowDone() {}
void xHideDone() {}
void xShowCancel() {}
void xHideCancel() {}
void xShowSetEntries() {}
void xHideSetEntries() {}
void xShowNextAndPrevious() {}
void xHideNextAndPrevious() {}
void xSetAcceptSensitive() {}
void xSetAcceptInSensitive() {}
