// The graphic view of a printer: a window of its own with the printer drawn
// from shaped pictures, tabbed cards (the operator panel in picture form on
// the first), and a bar of picture buttons, all laid out by the printer
// type's "fullgui.def". Opened from the printer's status row, refreshed
// picture area by picture area on every status change, made insensitive
// while the printer does not answer and rebuilt when it does again.
//
// exitCallback, setBusyFullGUI, xFullGUISetSensitive and waitToOpenFullGUI
// are the core's Motif services (core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;
struct FullGuiButtonBar;
struct FullGuiGraphic;
struct FullGuiStatusArea;

// Printer types above this are print servers.
constexpr int kPrintServerTypes = 1000;

// Where the cards lie on the view's board.
constexpr int kCardsX = 310;
constexpr int kCardsY = 100;
constexpr int kCardsWidth = 425;
constexpr int kCardsHeight = 280;

// The view's window.

// The view's shell, popped up; null when the printer has no "Full GUI"
// record.
Widget buildFullGUI(PrinterHost *printer);
// The view icon's picture for the printer's state (the type's first icon
// without error, the second with one, the third when the state is not
// known); the unspecified pixmap when it cannot be read.
Pixmap viewIcon(PrinterHost *printer, Widget shell);
// Builds, or builds again in place of the old board, everything inside the
// shell; row is the printer's number (its cards' row).
void createFGChildren(PrinterHost *printer, Widget shell, int row);
// The operator panel on the card at the position of the definition's panel
// area index, and the panel's registration with the server when no panel
// window holds one.
void createFGOppanel(Widget card, PrinterHost *printer, int index);
// The definition's button bar on the view's board; a bar not shown is made
// but not mapped.
void createFGButtonBar(PrinterHost *printer, FullGuiButtonBar *bar, int index, int shown);
// The information area on its card: the printer's information tree (the
// area's own fields are not used).
void createFGStatusArea(Widget card, PrinterHost *printer, FullGuiStatusArea *area);
// Selection callback of the status lists: deselects every item.
void turnOffSelection(Widget list, XtPointer clientData, XtPointer callData);

// Picture areas.

// Builds the area on the view's board (frame, logo, caption, tile board)
// and fills it.
void createFGGraphic(PrinterHost *printer, FullGuiGraphic *area, int index);
// Composes the area's pictures again onto a new tile board in place of the
// old one; nothing without a "Full GUI" record or a tile board.
void changeStatus(PrinterHost *printer, int index);
// Bubble help on a picture whose key begins with "E", "I" or "U": the long
// text of the first entry of the extended list, else of the informational
// list, whose key is the picture's, alone or followed by "#250", "#500" or
// "#2000"; a list is searched only while its widget is shown.
void addPictureBubble(Widget picture, PrinterHost *printer, const char *key);
// After a status change of the printer: an open view redraws every picture
// area (while the printer answers) and shows the icon of its error state.
void refreshFullGUI(PrinterHost *printer);
// The caption of a picture area: the first line of the "Additional
// Information" text of the description; a print server's keeps at most four
// words and the blank after the fourth. The caller frees it.
char *pictureAreaCaption(PrinterHost *printer);

// Opening from a row.

// Activate callback of a row's status text (client data: the printer): a
// double click opens the view.
void fullGUICallback(Widget widget, XtPointer printer, XtPointer callData);
// Raises an open view; otherwise opens it, or tells in an information
// message why the printer offers none.
void openFullGUI(PrinterHost *printer);

// The view's life.

// Set by the Exit action of a print-server view until its destroy handler
// has run, so that the handler does not remove the lock entry again.
extern int Pressed_Exit_Button;
// Destroy callback of the view's shell; client data: the printer number.
void fullGUIDestroyCallback(Widget shell, XtPointer number, XtPointer callData);
// Removes the watch cursor from the view's board.
void clearBusyFullGUI(PrinterHost *printer);
// The notice that a printer does not answer: none is shown.
void createNoResponseMessage(Widget board, PrinterHost *printer, const char *title);
