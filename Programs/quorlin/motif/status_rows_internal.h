// What the units of the status rows share among themselves.
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

namespace statusrows {

// The row-column of the rows, null before the first pass.
Widget workArea();

// The previously selected printer is forgotten when its row goes.
void forgetSelected(int number);
void forgetNodes();

// The printer of a number among all printers; null when it is gone.
PrinterHost *printerOf(int number);
// Whether the row's text is drawn in the error colour: the printer's error
// state, except that a printer that is down with an alert text is not.
int shownAsError(PrinterHost *printer, int isError);
// The row and its status button in the printer's colours: inverted while it
// is the active printer, the error colour as foreground when isError.
void colourRow(PrinterHost *printer, Widget row, Widget statusButton, int isError);

#ifdef QUORLIN_TEST_SEAMS
// The column title is aligned again by the next row made.
void forgetTitleAlignment();
#endif

}  // namespace statusrows
