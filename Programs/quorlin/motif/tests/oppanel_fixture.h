// The operator-panel window's tests on the main window's private X server:
// a definition tree with panel definitions of their own for two printer
// types, a printer in the client's lists, the simulated management server
// the client talks to, and what they read back from the boards.
#pragma once

#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/tests/definition_tree.h"

struct NodePtr;
struct PrinterHost;
struct PrinterOpPanel;

namespace oppanel {

// The types of the tree: a panel of one two-row screen, two LEDs (one with
// a label), three keys (one labelled "*") and a sound; and a panel of one
// screen and one key.
constexpr uint16_t kLaser = 8;
constexpr uint16_t kInkjet = 13;
// A type of the list without panel definition.
constexpr uint16_t kWithoutPanel = 1005;
constexpr int kLaserChildren = 7;
constexpr int kInkjetChildren = 2;
// The keys' codes.
constexpr int kOnLineCode = 17;
constexpr int kStarCode = 18;
// The capability flag of a printer whose panel the server emulates.
constexpr uint16_t kPanelFeature = 0x20;

// The text and attribute bytes of the laser's panel contents: row 1 "READY"
// (blinking when blink is set), row 2 "Tray 1 LETTER" underlined, the first
// LED green (blinking green and red when blink is set), the second red and
// green.
std::string laserScreen();
std::string laserAttributes(bool blink);
// A panel reply of those contents, sent after a panel registration.
std::string panelUpdate(bool blink);

class PanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Starts the binary's simulated server with the scenario, on the first
  // call, and points the client at it, polling from the toolkit's loop.
  // commands() then holds what the current test made the client send.
  void startServer(const std::string &scenario);
  // A printer of the type, named name, with the address's port character
  // (0: an address without one), in the lists of all and of viewed
  // printers.
  PrinterHost *addPrinter(const char *name, char port, uint16_t type,
                          uint16_t features = kPanelFeature);
  // Copies the installation's panel picture of the type directory into the
  // tree.
  void installPanelPicture(const std::string &directory);
  // Clicks the row toggle of the printer (the click count given).
  void clickToggle(PrinterHost *printer, int clicks = 1);
  Widget toggle() const { return toggle_; }

  // The commands the server received, as "C/S", in order.
  std::vector<std::string> commands() const;
  // Sends a request the client never sends otherwise and waits until the
  // server has it: everything sent before has arrived by then.
  void flushToServer();
  // The data of the last such command, in hexadecimal ("" when none came).
  std::string lastCommandData(const std::string &command) const;
  // Waits, at most timeout_ms, until the server has received command.
  bool awaitCommand(const std::string &command, int timeout_ms = 10000);
  // Processes the toolkit's events until done holds, at most timeout_ms.
  bool pumpUntil(const std::function<bool()> &done, int timeout_ms = 10000);

  // Contents as a panel reply would store them, then drawn.
  void showContents(PrinterHost *printer, bool blink);

 private:
  std::unique_ptr<testsupport::DefinitionTree> tree_;
  // Each by number: a removal may have freed it.
  std::vector<std::pair<int, NodePtr *>> printers_;
  Widget toggle_ = nullptr;
};

// The window board's child whose user data is the n-th element of the
// printer type's definition, or null.
Widget screenLabel(PrinterOpPanel *panel, int i);
Widget ledToggle(PrinterOpPanel *panel, int i);
// The board's index-th key, or null.
Widget key(Widget board, int index);
// The bytes in hexadecimal, as the server's log gives a command's data.
std::string hexOf(const std::string &bytes);
// The open question dialogs of the printer actions.
std::vector<Widget> questions();
// The message window's text.
std::string messageWindowText();
// A label's text with its line breaks as "\n".
std::string screenText(Widget label);
// The board's children.
int childCount(Widget board);
// The title of the window's shell.
std::string windowTitle(PrinterOpPanel *panel);

}  // namespace oppanel
