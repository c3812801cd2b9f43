// The printer-selection dialogs of the menu bar: a list of the printers an
// action applies to, with entry fields where the action needs values (a new
// printer's address, a new name, community names, a file name). On OK the
// chosen printers go one by one to the single-printer actions or to the
// core's printer operations. One dialog per menu id is open at a time;
// choosing the entry again raises it.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

// The menu ids that open a selection dialog.
enum SelectionDialogId : int {
  kSelectAddPrinter = 12,
  kSelectRemovePrinter = 14,
  kSelectPrinterName = 16,
  kSelectCommunityName = 18,
  kSelectRefreshPrinters = 24,
  kSelectExtendedStatus = 26,
  kSelectPrinterGraphic = 28,
  kSelectOperatorPanel = 30,
  kSelectOnlyThesePrinters = 31,
  kSelectResetPrintServers = 33,
  kSelectResetPrinters = 35,
  kSelectLockPanels = 37,
  kSelectUnlockPanels = 39,
  kSelectSavePrinterView = 59,
};

// Opens the dialog of id, or raises it when it is open already; ids without
// a dialog do nothing.
void displayPrinterSelection(int id);

// Callbacks, each with the dialog's id as client data.
void selectionCallback(Widget list, XtPointer id, XtPointer callData);
void okCallback(Widget dialog, XtPointer id, XtPointer callData);
void helpCallback(Widget dialog, XtPointer id, XtPointer callData);
// Popdown and destroy of the dialog's shell: the dialog goes and its id's
// handle slot is emptied.
void destroyPopup(Widget shell, XtPointer id, XtPointer callData);
// Value change of an entry field (client data: its std::string text slot).
void setTextCallback(Widget field, XtPointer slot, XtPointer callData);
// Modify-verify of the address and name fields (client data: the characters
// admitted beside letters and digits): the first other character refuses
// the insertion with message 517 in the message window.
void CBcheckPrinter(Widget field, XtPointer extra, XtPointer verifyData);
// Modify-verify of a write-community field (client data: its std::string
// text slot): the slot takes the edit, the field shows one "*" for each of
// its characters.
void maskCommunity(Widget field, XtPointer slot, XtPointer verifyData);

// The OK actions, over the chosen printers' numbers in the list's order.
void addPrintersFromList();
void removePrintersFromList(const std::vector<int> &chosen);
void changePrintersFromList(const std::vector<int> &chosen);
void changeAdapterCommunity(const std::vector<int> &chosen);
void refreshPrintersFromList(const std::vector<int> &chosen);
void statusPrinterFromList(const std::vector<int> &chosen);
void graphicPrinterFromList(const std::vector<int> &chosen);
void oppanelPrinterFromList(const std::vector<int> &chosen);
void resetThesePrinters(const std::vector<int> &chosen);
void resetTheseAdapters(const std::vector<int> &chosen);
void lockThesePanels(const std::vector<int> &chosen);
void unlockThesePanels(const std::vector<int> &chosen);
// Only these Printers and Save Printer View: the core's view operations.
void viewPrintersFromList(const std::vector<int> &chosen);
void savePrintersFromList(const std::vector<int> &chosen);

// The entry fields' texts, kept as the user types them.
extern std::string newHostText;
extern std::string newReadCommunity;
extern std::string newWriteCommunity;
extern std::string newNameText;
extern std::string changeReadCommunity;
extern std::string changeWriteCommunity;

// What a dialog has: the printer number at each list position (from 1, at
// index 0 upward) and the chosen printers, in the list's order. Ids 31 and
// 59 share one; an id without a dialog has an empty one.
struct PrinterSelection {
  std::vector<int> positions;
  std::vector<int> chosen;
};
PrinterSelection &selectionOf(int id);
