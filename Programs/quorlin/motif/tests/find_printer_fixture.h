// The Find Printer dialog's tests on the main window's private X server:
// viewed printers on loopback hosts with their status rows, a resolver that
// answers for "localhost" and loopback addresses only (and never asks the
// system's), the simulated server that panel windows register with, and
// what the tests read back from the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <memory>
#include <string>
#include <vector>

struct FindPrinterState;
struct PrinterHost;

namespace testsupport {
class SimQuorlind;
}

namespace findprinter_test {

// A notice ("mesg") over a dialog, as it reads.
struct Notice {
  std::string title;
  std::string text;
  bool okOnly = false;  // OK is the only button shown
  bool operator==(const Notice &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Notice &notice);

class FindPrinter : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // "east" on 127.0.0.2 port 1 and "home" on "localhost" (127.0.0.1) port
  // 2 are bidirectional; "west" on 127.0.0.3 port 1 is not. Each has its
  // status row.
  PrinterHost *east = nullptr;
  PrinterHost *west = nullptr;
  PrinterHost *home = nullptr;

  // A new dialog opened by the menu item "Find Printer".
  static FindPrinterState *open();
  // The dialog's widget of that name (its shell when name is empty).
  static Widget part(FindPrinterState *state, const std::string &name);
  // Chooses a search kind or sets a display toggle as a click does.
  static void click(FindPrinterState *state, const std::string &toggle, bool set = true);
  static void type(FindPrinterState *state, const std::string &text);
  static void typeParts(FindPrinterState *state, const std::vector<std::string> &parts);
  static void choosePort(FindPrinterState *state, int port);
  // Search pressed; the notices it left, which are then closed with OK.
  static std::vector<Notice> search(FindPrinterState *state);

  // The printer's open operator-panel window, or null.
  static Widget panelShell(PrinterHost *printer);
  // Shells below the main window named name, not being destroyed.
  static int panelShells(const std::string &name);
  // The names the resolver was asked since the test began.
  static std::vector<std::string> lookedUp();
  // Whether a "Wait" notice stood at every look-up of the test.
  static bool waitedAtEveryLookUp();
  // The requests the simulated server received since the test began, as
  // "C/S", once everything sent has arrived.
  static std::vector<std::string> requests();

  static void settle();

 private:
  static PrinterHost *viewed(int number, const char *host, const char *nickname, char port,
                             bool bidi);
};

}  // namespace findprinter_test
