// What the graphic view's tests share: the shipped printer types and
// pictures installed into the binary's tree, printers made as the core makes
// them (in the list of all printers, with a status and a "Full GUI" record),
// and searches of the widgets a view is made of.
#pragma once

// GoogleTest before the X headers, whose macros it cannot take.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/printer.h"

namespace fullview {

// The shipped printer types.
constexpr uint16_t kPlain = 5;
constexpr uint16_t kLaser = 8;
constexpr uint16_t kColour = 9;
constexpr uint16_t kInkjet = 13;
constexpr uint16_t kPhoto = 15;
constexpr uint16_t kWide = 18;
constexpr uint16_t kTower = 20;
constexpr uint16_t kNetbox = 1005;
constexpr uint16_t kServer = 2000;

// Capability flags that make a printer bidirectional: a printer (panel and
// NPA), a print server (its full set).
constexpr uint16_t kPrinterBidi = 0x20 | 0x1000;
constexpr uint16_t kServerBidi = 0x40 | 0x80 | 0x20 | 0x1 | 0x100 | 0x8 | 0x4;

// The binary's one X start-up with its main window, the shipped pixmap
// directory installed into its tree. Called by every test first.
void setUpOnce();

// A printer of type in the list of all printers, answering (its status up),
// with a "Full GUI" record; address 127.0.0.<number % 250 + 1>, port '1'.
PrinterHost *makePrinter(int number, uint16_t type, uint16_t features,
                         const char *description = "Office Laser Printer Model 12 East",
                         const char *nickname = "prn");
// Takes the printer out of the list and frees it.
void dropPrinter(PrinterHost *printer);
// Closes every open view and frees every printer made.
void forgetPrinters();

// Processes pending events and a round trip's worth.
void settle();

// Every descendant of w named name (w itself included), depth first in
// creation order.
std::vector<Widget> named(Widget w, const std::string &name);
std::vector<Widget> childrenOf(Widget w);
// The geometry of a widget.
struct Box {
  int x, y, width, height;
  bool operator==(const Box &) const = default;
};
Box boxOf(Widget w);

// The view's shell and board, or null.
Widget viewBoard(PrinterHost *printer);
Widget viewShell(PrinterHost *printer);

// Every text the message window holds, and emptying it.
std::string messages();
void clearMessages();

}  // namespace fullview
