/*
 * Starts the X client once per process, makes printers by hand in the global list of all printers
 * and searches the widget tree of their views. A test calls setUpOnce first, then makePrinter, and
 * settles after each action so that pending X events and widget destruction are done before it
 * looks. The printers made are also remembered in a list of this code, from which forgetPrinters
 * closes the open views and frees what is left.
 */
#include "Programs/quorlin/motif/tests/fullview_fixture.h"

#include <X11/IntrinsicP.h>
#include <Xm/Text.h>
#include <arpa/inet.h>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"
#include "tests/support/x_client.h"

namespace fullview {

namespace {

std::vector<PrinterHost *> &made() {
  static std::vector<PrinterHost *> printers;
  return printers;
}

}  // namespace

void setUpOnce() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a start-up that fails half way is not tried again by the next
  // test.
  done = true;
  xstart::installShippedPixmaps();
  mainwindow::buildOnce();
  setToDisplayMode(DISPLAY_MOTIF);
  setTempDisplay(DISPLAY_MOTIF);
}

PrinterHost *makePrinter(int number, uint16_t type, uint16_t features, const char *description,
                         const char *nickname) {
  NetAddress address = {};
  address.kind = 1;
  // The last byte is number % 250 + 1, so number 261 gets 127.0.0.12.
  address.ip = htonl(0x7f000001u + static_cast<uint32_t>(number % 250));
  address.port = '1';
  // Made without a host look-up: nothing leaves the machine.
  PrinterHost *printer = createPrinterHost();
  printer->number = number;
  copyAddress(printer->entry, &address);
  printer->entry->printer_type = type;
  printer->entry->features = features;
  printer->entry->description = dupstr(description);
  printer->entry->nickname = dupstr(nickname);
  createPrinterStatus(printer);
  findStatus(printer)->down = 0;
  // Pushed after the status, which makes the view's record the last part; a test that pops it
  // relies on this order.
  pushNodeArray(printer->parts, createPrinterFullGUI(nullptr, 0));
  pushNodeArray(clientAllPrinters(), create_node_ptr(NODE_PRINTER, printer, "printer"));
  made().push_back(printer);
  return printer;
}

// The printer leaves both lists before it is freed, so neither keeps a pointer to it. It must be
// in the list of all printers.
void dropPrinter(PrinterHost *printer) {
  NodePtr *node = pullNodeArray(clientAllPrinters(), printer->number);
  std::erase(made(), printer);
  freeNodePtr(node, 0);
}

void forgetPrinters() {
  while (!made().empty()) {
    PrinterHost *printer = made().back();
    if (PrinterFullGUI *record = findFullGUI(printer); record && record->board) {
      exitCallback(nullptr, printer);
    }
    // Destroying widgets ends in the event loop, and their callbacks may still use the printer, so
    // this runs before it is freed.
    settle();
    dropPrinter(printer);
  }
  settle();
}

void settle() { testsupport::pump_pending(app_context, XtDisplay(topLevel)); }

std::vector<Widget> childrenOf(Widget w) {
  if (!XtIsComposite(w)) return {};
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(w, XtNchildren, &children, XtNnumChildren, &count, nullptr);
  // Copied, because Xt hands out the widget's own array, which changes as children come and go.
  std::vector<Widget> out(children, children + count);
  // A widget marked for destruction stays among the children until the destruction completes, and
  // would be counted twice next to its replacement.
  std::erase_if(out, [](Widget child) { return child->core.being_destroyed; });
  return out;
}

std::vector<Widget> named(Widget w, const std::string &name) {
  std::vector<Widget> found;
  if (XtName(w) == name) found.push_back(w);
  for (Widget child : childrenOf(w)) {
    for (Widget below : named(child, name)) found.push_back(below);
  }
  return found;
}

Box boxOf(Widget w) {
  Position x = 0;
  Position y = 0;
  Dimension width = 0;
  Dimension height = 0;
  XtVaGetValues(w, XtNx, &x, XtNy, &y, XtNwidth, &width, XtNheight, &height, nullptr);
  return {x, y, width, height};
}

Widget viewBoard(PrinterHost *printer) {
  PrinterFullGUI *record = findFullGUI(printer);
  return record ? static_cast<Widget>(record->board) : nullptr;
}

Widget viewShell(PrinterHost *printer) {
  Widget board = viewBoard(printer);
  return board ? XtParent(board) : nullptr;
}

std::string messages() {
  char *text = XmTextGetString(getErrorWidgetHandle());
  std::string kept = text ? text : "";
  // The text from Motif belongs to the caller, and XtFree accepts null.
  XtFree(text);
  return kept;
}

void clearMessages() { clearErrorWindow(); }

}  // namespace fullview
