// The empty Motif services: all of them in quorlin_char, whose display mode
// is never the Motif one, so none of these is reached there; they exist
// because the core calls them. The Motif client links those its front end
// does not provide yet (the X start-up is in stub_xstart.cpp, the main
// window and its poll in stub_mainwindow.cpp, the forms and help in
// stub_forms.cpp, the status rows, their window commands and the count line
// in stub_statusrows.cpp, the graphic view in stub_fullview.cpp, the
// operator-panel window in stub_oppanel.cpp). The panel-lock hook stays the
// data model's empty one.
#include "Programs/quorlin/core/motif_services.h"

void extStatusDestroyCallback(void *, PrinterHost *) {}
