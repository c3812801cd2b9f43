/*
 * Exercises the status rows on printers put straight into the client's lists, without a server.
 * The main window is built once for the suite and shared, so each test resets printers, rows and
 * count line around itself. A pass over the viewed list makes or redraws rows, and pending events
 * are run before anything is read back. Reading goes from the printer to its status record and
 * from there to the row widget.
 */
#include "Programs/quorlin/motif/tests/status_rows_fixture.h"

#include <X11/IntrinsicP.h>
#include <Xm/Xm.h>
#include <arpa/inet.h>

#include <cstring>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/count_line.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "datamodel/host.h"
#include "datamodel/nodes.h"
#include "datamodel/numbers.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "tests/support/x_client.h"

namespace statusrows_test {

void StatusRows::SetUpTestSuite() {
  xstart::installShippedPixmaps();
  mainwindow::buildOnce();
}

void StatusRows::SetUp() {
  resetPrinterState();
  setDoNotSort(0);
  setActivePrinterNumber(0);
  setSendAllStatuses(0);
}

void StatusRows::TearDown() {
  // The recorder goes first, so that the resets below are not recorded. Rows are reset and events
  // run before the printer state, since a row's user data points to its printer.
  setCountLineRecorder(nullptr);
  resetStatusRows();
  resetCountLine();
  pump();
  resetPrinterState();
}

PrinterHost *StatusRows::add(const FakePrinter &fake) {
  static uint32_t address = 0x0A000001;
  PrinterHost *printer = createPrinterFromHostEntry(
      createHostEntry(fake.name.c_str(), htonl(address++)), newPrinterNumber(), '1');
  printer->entry->nickname = strdup(fake.name.c_str());
  printer->entry->description = strdup("Laser");
  printer->entry->printer_type = fake.type;
  printer->entry->features = fake.features;
  if (fake.withStatus) {
    createPrinterStatus(printer);
    PrinterStatus *status = findStatus(printer);
    // A set mark is what makes the next pass take up the status; down is the reverse of the fake's
    // up.
    status->changed = fake.changed ? 1 : 0;
    status->down = fake.up ? 0 : 1;
  }
  NodePtr *node = create_node_ptr(NODE_PRINTER, printer, fake.name.c_str());
  pushNodeArray(clientAllPrinters(), node);
  pushNodeArray(clientViewedPrinters(), node);
  return printer;
}

// The indexes must lie from 0 to n - 1, as they are used unchecked.
void StatusRows::addMany(int n, const std::vector<int> &changed) {
  std::vector<bool> isChanged(static_cast<size_t>(n));
  for (int i : changed) isChanged[static_cast<size_t>(i)] = true;
  for (int i = 0; i < n; ++i) {
    char name[16];
    // Four digits with leading zeros make the names sort like the numbers: p0009 comes before
    // p0010.
    std::snprintf(name, sizeof name, "p%04d", i);
    add({name, true, isChanged[static_cast<size_t>(i)]});
  }
}

void StatusRows::pass() {
  xPrinterStatusLines(clientViewedPrinters());
  pump();
}

void StatusRows::pump() { testsupport::pump_pending(app_context, XtDisplay(topLevel)); }

// Null both without a status record and while the record has no row.
Widget StatusRows::rowOf(PrinterHost *printer) {
  PrinterStatus *status = findStatus(printer);
  return status ? static_cast<Widget>(status->statusRow) : nullptr;
}

std::vector<std::string> StatusRows::rowNames() {
  std::vector<std::string> names;
  Widget area = getWorkAreaHandle();
  if (!area) return names;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(area, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i) {
    // Rows out of view are unmanaged, and a destroyed row can stay a child for a while; neither is
    // listed.
    if (!XtIsManaged(children[i]) || children[i]->core.being_destroyed) continue;
    XtPointer data = nullptr;
    XtVaGetValues(children[i], XmNuserData, &data, nullptr);
    names.emplace_back(getPrinterName(static_cast<PrinterHost *>(data)));
  }
  return names;
}

Widget StatusRows::statusButton(PrinterHost *printer) {
  Widget row = rowOf(printer);
  if (!row) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(row, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  return count > 1 ? children[1] : nullptr;
}

// The toolkit returns a copy of the label string, so both it and the plain text are freed once the
// result is copied.
std::string StatusRows::labelText(Widget widget) {
  XmString string = nullptr;
  XtVaGetValues(widget, XmNlabelString, &string, nullptr);
  char *plain = nullptr;
  XmStringGetLtoR(string, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &plain);
  std::string copy = plain ? plain : "";
  XtFree(plain);
  XmStringFree(string);
  return copy;
}

Pixel StatusRows::foreground(Widget widget) {
  Pixel pixel = 0;
  XtVaGetValues(widget, XmNforeground, &pixel, nullptr);
  return pixel;
}

Pixel StatusRows::background(Widget widget) {
  Pixel pixel = 0;
  XtVaGetValues(widget, XmNbackground, &pixel, nullptr);
  return pixel;
}

// A popup that exists already is returned as it stands, posted or not, and no press is made, so
// the selection stays as it was. Null means no row or no popup.
Widget StatusRows::popupOf(PrinterHost *printer) {
  Widget row = rowOf(printer);
  const bool made = row && row->core.num_popups == 0;
  if (made) press(row, Button3);
  if (!row || row->core.num_popups == 0) return nullptr;
  Widget shell = row->core.popup_list[0];
  CompositeWidget menuShell = reinterpret_cast<CompositeWidget>(shell);
  Widget popup = menuShell->composite.num_children ? menuShell->composite.children[0] : nullptr;
  // Posted, it would take every later press.
  if (made && popup) XtUnmanageChild(popup);
  pump();
  return popup;
}

// The event goes directly to the toolkit and not through the server, so the handlers have run on
// return. The widget must be realized, since the window is what leads to it.
void StatusRows::press(Widget widget, unsigned button) {
  XEvent event = {};
  event.xbutton.type = ButtonPress;
  event.xbutton.display = XtDisplay(widget);
  event.xbutton.window = XtWindow(widget);
  event.xbutton.root = RootWindowOfScreen(XtScreen(widget));
  event.xbutton.button = button;
  event.xbutton.x_root = 10;
  event.xbutton.y_root = 10;
  XtDispatchEvent(&event);
}

}  // namespace statusrows_test
