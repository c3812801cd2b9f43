// The printer status rows of the client under its own name: one row per
// viewed printer in the main window's work area (the printer-type picture,
// the picture of its bidirectional state, the fixed-width status text), kept
// in the order of the printer list, redrawn when statuses arrive, with
// selection, the row popup menu and removal. xPrinterStatusLines and
// removeStatusLine are the core's Motif services (core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

#include <vector>

struct PrinterHost;

// What a shown printer's row is made of; one per row, found by printer
// number.
struct StatusLineNode {
  PrinterHost *printer;
  int number;
  Widget icon;    // the picture button
  Widget bidi;    // the bidirectional-state label
  Widget status;  // the status-text button
  Widget menu;    // the row popup, made when first needed; null until then
};

// The printer's row: a new form in workArea, or null when the printer has no
// status text. isError picks the printer picture and the error colour; a
// printer that is down with an alert text is drawn as not in error.
Widget xMakeStatusLine(PrinterHost *printer, Widget workArea, int isError);
// Redraws the printer's row; nothing when it has none.
void changeStatusLine(PrinterHost *printer, Widget workArea, int isError);

// The rows' nodes. removeNode also forgets the printer as the previously
// selected one.
void appendNode(PrinterHost *printer, Widget icon, Widget bidi, Widget status);
void removeNode(PrinterHost *printer);
// The node of the printer number; null when it has no row.
StatusLineNode *findStatusLineNode(int number);

// The insert position of a new row among the work area's children: the
// number of viewed printers ahead of the row's printer (its user data) that
// have a row, at most the number of children.
Cardinal statusOrderProc(Widget child);

// Button-press handler of every part of a row (client data: the printer
// number): the row becomes the selected one in inverted colours, the one
// selected before gets its own colours back.
void selectPrinter(Widget widget, XtPointer number, XEvent *event, Boolean *more);
// Button-press handler that posts the popup menu (client data) on button 3.
void popupMenu(Widget widget, XtPointer menu, XEvent *event, Boolean *more);
// The same for a row (client data: the printer number), also given the
// pointer's entering: the row's popup is made and greyed for the printer
// when the pointer first comes over the row (or on the first button 3), so
// that rows nobody points at cost no menu, and the menu stands ready before
// the press that posts it.
void rowPopupMenu(Widget widget, XtPointer number, XEvent *event, Boolean *more);
// Greys the row popup's entries that do not apply to the printer.
void turnOffInvalidItems(Widget menu, PrinterHost *printer);
// A menu entry of menu (or of its cascades' menus) by its menu id; null
// when it has none.
Widget findMenuItem(Widget menu, int id);

// A new copy of the column title, in the widths of the rows' texts.
char *getPrinterLineTitle();

// A refresh of several printers: the numbers still awaited. A selection
// dialog that starts one stores the numbers and sets refreshListFlag and
// refreshNumber = keepRefreshNumber = count + 1.
extern std::vector<int> refreshPrinterList;
extern int refreshListFlag;
extern int refreshNumber;
extern int keepRefreshNumber;
// 1 (and the number struck from the list) when the printer's redraw was
// awaited by the refresh; 0 otherwise.
int printerIsRefresh(int number);
// A rename was sent: the printer's row is made anew at its sorted place.
extern int changePrinter;
extern int changePrinterNumber;

#ifdef QUORLIN_TEST_SEAMS
// Forgets the rows (destroying the work area), the pass state and the
// refresh and rename state.
void resetStatusRows();
// 1 once the first full pass has ended.
int statusRowsBuilt();
#endif
