// Find Printer: a dialog in which the user names one of the viewed printers
// by host name, nickname or IPv4 address, with its port, and gets its
// operator-panel window, its graphic view or both, with its status row
// selected. Each menu activation opens a dialog of its own; a dialog stays
// for further searches until Cancel or the window manager closes it. It
// searches the client's own printer list and sends nothing to the server.
#pragma once

#include <X11/Intrinsic.h>

// One open dialog's widgets and choices, made with it and freed when its
// shell is destroyed; the user data of its toggles, buttons, port picture and
// port menu entries.
struct FindPrinterState {
  Widget addressField;  // the text field of a host name or nickname
  Widget entryForm;     // holds the entry fields and the two display toggles
  Widget promptLabel;
  Widget searchButton;
  Widget panelToggle;     // "Display Remote Op Panel"
  Widget graphicsToggle;  // "Display Printer Graphics"
  Widget ipFields[4];     // the address parts; null until the IP kind is first chosen
  Widget portPicture;
  Widget portLabel;
  Widget cancelButton;
  char port;  // '1', '2' or '9'
  // The search kind; all 0 at first, which searches as the host-name kind.
  unsigned char byAddress;
  unsigned char byHost;
  unsigned char byNickname;
  // What a search that finds a printer opens.
  unsigned char showGraphics;
  unsigned char showPanel;
  unsigned char useIpFields;  // the search text is the four address parts
  unsigned char ipFieldsMade;
  // The pictures of the hovered and the resting port picture, Search and
  // Cancel.
  Pixmap portHighlighted;
  Pixmap portNormal;
  Pixmap searchHighlighted;
  Pixmap searchNormal;
  Pixmap cancelHighlighted;
  Pixmap cancelNormal;
  // The dots between the address parts, shown and hidden with them.
  Widget ipDots[3];
  Widget portMenu;  // "popup_m"
};

// Client data of Toggled: which toggle changed.
enum FindPrinterToggle : int {
  kToggleHostName = 1,
  kToggleNickName = 2,
  kToggleIpAddress = 3,
  kTogglePanel = 4,
  kToggleGraphics = 5,
};

// Client data of Ok_cancel: which button the pointer is over.
enum FindPrinterButton : int {
  kSearchButton = 1,
  kCancelButton = 2,
};

// Builds a new dialog in the nearest shell above widget (the main window's
// when widget is null) and shows it. When its state cannot be made the
// client ends.
void PrinterSearchCallback(Widget widget);

// Value changed of a toggle (client data: FindPrinterToggle; the toggle's
// user data: the state). A kind toggle acts when it becomes set.
void Toggled(Widget toggle, XtPointer which, XtPointer callData);
// Search activated (client data: the state): searches the viewed printers
// and opens what the toggles ask for, or tells why it cannot.
void GetPrinterSearchText(Widget button, XtPointer state, XtPointer callData);
// Cancel activated: destroys the dialog's shell, and with it the state.
void DestroyFindPrinterBox(Widget button, XtPointer state, XtPointer callData);
// Pointer events on Search and Cancel (client data: FindPrinterButton):
// the highlighted picture and the bubble while the pointer is over it.
void Ok_cancel(Widget button, XtPointer which, XEvent *event, Boolean *more);
// Pointer events on the port picture (client data: the state): the
// highlighted picture and the bubble while the pointer is over it, the port
// menu on any button but the first.
void Changeport(Widget picture, XtPointer state, XEvent *event, Boolean *more);
// A port menu entry (client data: the port, 1, 2 or 9; the entry's user
// data: the state).
void Popupcallback(Widget entry, XtPointer port, XtPointer callData);
// OK of an error or result dialog: destroys its shell.
void Ok_pop_down(Widget button, XtPointer clientData, XtPointer callData);

#ifdef QUORLIN_TEST_SEAMS
// While set, a dialog's state cannot be made, as when memory runs out.
void failFindPrinterStates(bool fail);
#endif
