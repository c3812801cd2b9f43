// The status rows' tests on the main window of the client under its own
// name: printers made in the core's lists, the installation's printer types
// and pictures in the binary's tree, the rows read back.
#pragma once

#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstdint>
#include <string>
#include <vector>

struct PrinterHost;

namespace statusrows_test {

// The capability flag of printers with an operator panel.
constexpr uint16_t kOpPanel = 0x20;
// A printer type of the installation ("laser") and one it does not know.
constexpr uint16_t kLaser = 8;
constexpr uint16_t kUnknownType = 77;

struct FakePrinter {
  std::string name;
  bool withStatus = true;
  bool changed = true;  // a status has arrived that no row has shown
  uint16_t type = kLaser;
  uint16_t features = kOpPanel;
  bool up = true;  // false: down
};

class StatusRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A printer in the list of all printers and the viewed list.
  static PrinterHost *add(const FakePrinter &fake);
  // n printers "p0000" ... of which those at the given indexes have a new
  // status.
  static void addMany(int n, const std::vector<int> &changed);
  // One pass over the viewed printers, then the pending events.
  static void pass();
  static void pump();

  // The managed rows' printer names, top to bottom.
  static std::vector<std::string> rowNames();
  static Widget rowOf(PrinterHost *printer);
  // Child 1 of the row, the status text.
  static Widget statusButton(PrinterHost *printer);
  // The text of a label or button, in one line.
  static std::string labelText(Widget widget);
  static Pixel foreground(Widget widget);
  static Pixel background(Widget widget);
  // The row's popup menu, made by a button 3 press (and unposted) when it
  // has none yet.
  static Widget popupOf(PrinterHost *printer);
  // A button press of button on widget, as the toolkit hands it to the
  // row's handlers.
  static void press(Widget widget, unsigned button);
};

}  // namespace statusrows_test
