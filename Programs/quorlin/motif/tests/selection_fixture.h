// The printer-selection dialogs' tests on the main window's private X
// server: printers with host names of their own (answered by a stand-in
// resolver), the simulated management server, and what a test reads back
// from a dialog.
#pragma once

#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Programs/quorlin/motif/tests/oppanel_fixture.h"

namespace selection {

class SelectionTest : public oppanel::PanelTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A printer on host (which the stand-in resolver knows from then on, at
  // the address 10.20.x.y of its turn) with its nickname and port
  // character (0: an address without one), in the list of all printers and,
  // when viewed, of viewed printers.
  PrinterHost *addHostPrinter(const char *host, const char *nickname, char port, uint16_t type,
                              uint16_t features, bool viewed = true);
  // Frees the printers of the lists that no test made (those the server
  // added).
  void forgetOtherPrinters();

 private:
  std::vector<std::pair<int, NodePtr *>> own_;
};

// Makes host resolve to address (network order) in the stand-in resolver.
void knowHost(const std::string &host, uint32_t address);

// The open selection dialog of the id, or null.
Widget dialogOf(int id);
// The selection dialogs open now.
int openDialogs();
// Opens the id's dialog through the menu dispatcher and returns it.
Widget choose(int id);
Widget listOf(Widget dialog);
// The entries of a list, in order.
std::vector<std::string> entries(Widget list);
// The title of the dialog's shell.
std::string title(Widget dialog);
// Every label and entry field of the dialog's field form: its label text, the
// text it shows.
std::vector<std::pair<std::string, std::string>> fields(Widget dialog);
// The entry field at index of the dialog's field form.
Widget field(Widget dialog, int index);
// Types text into the field one character at a time, as a user would.
void type(Widget field, const std::string &text);
// Selects the list's positions (from 1) as a user would, each adding to the
// selection, and lets the dialog hear of it.
void select(Widget dialog, const std::vector<int> &positions);
// Presses OK (the dialog goes), Cancel or Help.
void pressOk(Widget dialog);
void pressCancel(Widget dialog);
void pressHelp(Widget dialog);

}  // namespace selection
