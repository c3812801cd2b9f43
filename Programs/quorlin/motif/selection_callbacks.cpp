// The dialogs' callbacks: the choice in the list, OK with its action per
// dialog, Help, the dialog's end, and the entry fields.
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include "Programs/quorlin/core/help_file.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/web_browser.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/isvalid.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"

// These slots outlive the dialogs: the field callbacks write them as the user types and the OK
// actions read them.
std::string newHostText;
std::string newReadCommunity;
std::string newWriteCommunity;
std::string newNameText;
std::string changeReadCommunity;
std::string changeWriteCommunity;

namespace {

int asInt(XtPointer data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

struct HelpTopic {
  int id;
  const char *topic;
};

// Ties each dialog's id to its topic in the help file; helpCallback does nothing for an id without
// an entry here.
constexpr HelpTopic kHelpTopics[] = {
    {kSelectAddPrinter, "Add_Printer_Help"},
    {kSelectRemovePrinter, "Remove_Printer_Help"},
    {kSelectPrinterName, "Change_Printer_Name_Help"},
    {kSelectCommunityName, "Change_Adapter_Comm_Help"},
    {kSelectRefreshPrinters, "Refresh_Printer_Help"},
    {kSelectExtendedStatus, "View_Extended_Status_Help"},
    {kSelectPrinterGraphic, "Printer_Graphic_Help"},
    {kSelectOperatorPanel, "Printer_Oppanel_Help"},
    {kSelectOnlyThesePrinters, "View_Printer_Help"},
    {kSelectResetPrintServers, "Reset_Adapter_Help"},
    {kSelectResetPrinters, "Reset_Printer_Help"},
    {kSelectLockPanels, "Lock_Panel_Help"},
    {kSelectUnlockPanels, "Unlock_Panel_Help"},
    {kMenuPrinterWebPage, "View_Printer_Browser_Help"},
    {kSelectSavePrinterView, "Save_Printer_View_Help"},
};

void runAction(int id, const std::vector<int> &chosen) {
  switch (id) {
    case kSelectAddPrinter:
      addPrintersFromList();
      break;
    case kSelectRemovePrinter:
      removePrintersFromList(chosen);
      break;
    case kSelectPrinterName:
      changePrintersFromList(chosen);
      break;
    case kSelectCommunityName:
      changeAdapterCommunity(chosen);
      break;
    case kSelectRefreshPrinters:
      refreshPrintersFromList(chosen);
      break;
    case kSelectExtendedStatus:
      statusPrinterFromList(chosen);
      break;
    case kSelectPrinterGraphic:
      graphicPrinterFromList(chosen);
      break;
    case kSelectOperatorPanel:
      oppanelPrinterFromList(chosen);
      break;
    case kSelectOnlyThesePrinters:
      viewPrintersFromList(chosen);
      break;
    case kSelectResetPrintServers:
      resetTheseAdapters(chosen);
      break;
    case kSelectResetPrinters:
      resetThesePrinters(chosen);
      break;
    case kSelectLockPanels:
      lockThesePanels(chosen);
      break;
    case kSelectUnlockPanels:
      unlockThesePanels(chosen);
      break;
    case kSelectSavePrinterView:
      savePrintersFromList(chosen);
      break;
    case kMenuPrinterWebPage:
      // okCallback has emptied the stored choice by now, and the browser's function takes no
      // argument, so the choice is put back where it can be looked up.
      selectionOf(id).chosen = chosen;
      OkCallback_For_Browser();
      break;
    default:
      break;
  }
}

}  // namespace

PrinterSelection &selectionOf(int id) {
  // References into a map stay valid when other ids are added, so callers may hold on to the one
  // returned. The first use of an id creates its empty entry.
  static std::map<int, PrinterSelection> selections;
  // Only these Printers and Save Printer View choose from one list.
  if (id == kSelectSavePrinterView) id = kSelectOnlyThesePrinters;
  return selections[id];
}

// Rebuilds the choice from the list's whole selection on each call. With the numbers 7, 3, 9 at
// the list's positions, selecting the first and third gives 7, 9.
void selectionCallback(Widget list, XtPointer idData, XtPointer) {
  PrinterSelection &selection = selectionOf(asInt(idData));
  selection.chosen.clear();
  int *positions = nullptr;
  int count = 0;
  // False means that nothing is selected: the choice stays empty and there is no array to free.
  if (!XmListGetSelectedPos(list, &positions, &count)) return;
  for (int i = 0; i < count; ++i) {
    // List positions count from 1. A position of 0 would wrap to a huge index, which the bounds
    // test below drops along with those past the end.
    const auto index = static_cast<size_t>(positions[i] - 1);
    if (index < selection.positions.size()) selection.chosen.push_back(selection.positions[index]);
  }
  XtFree(reinterpret_cast<char *>(positions));
}

void okCallback(Widget, XtPointer idData, XtPointer) {
  const int id = asInt(idData);
  PrinterSelection &selection = selectionOf(id);
  // The action may open windows and poll the server, whose replies may run
  // anything: it works on its own copy of the choice.
  const std::vector<int> chosen = std::move(selection.chosen);
  // Emptied before the action runs, not after, so that a choice stored during the action is kept.
  selection.chosen.clear();
  runAction(id, chosen);
}

void helpCallback(Widget, XtPointer idData, XtPointer) {
  const int id = asInt(idData);
  for (const HelpTopic &help : kHelpTopics)
    if (help.id == id) FindHelp(nullptr, help.topic);
}

// Serves both popdown and destroy, so it can run twice for one shell. The second time the slot is
// empty, or already holds a new dialog with another shell, and is left alone.
void destroyPopup(Widget shell, XtPointer idData, XtPointer) {
  const int id = asInt(idData);
  Widget open = getHandle(id);
  if (!open || XtParent(open) != shell) return;
  // The slot is emptied before the shell is destroyed, so a call made by the destruction itself
  // finds nothing to do.
  setHandle(id, nullptr);
  XtDestroyWidget(shell);  // nothing when the shell is already going
}

void setTextCallback(Widget field, XtPointer slotData, XtPointer) {
  char *text = XmTextGetString(field);
  *static_cast<std::string *>(slotData) = text ? text : "";
  // The text widget returns a copy that belongs to the caller; XtFree accepts null as well.
  XtFree(text);
}

void CBcheckPrinter(Widget, XtPointer extra, XtPointer verifyData) {
  auto *verify = static_cast<XmTextVerifyCallbackStruct *>(verifyData);
  // A deletion brings no text and passes unchecked.
  if (!verify->text || !verify->text->ptr) return;
  for (int i = 0; i < verify->text->length; ++i) {
    // Taken as unsigned, so that characters above 127 don't turn negative.
    const auto c = static_cast<unsigned char>(verify->text->ptr[i]);
    if (isValidChar(c, VALID_LETTERS | VALID_DIGITS, static_cast<const char *>(extra), ""))
      continue;
    // Refuses the whole insertion, so a paste with one bad character adds nothing. The return
    // below keeps it to one message.
    verify->doit = False;
    char *line = NLSText(msg::ZTKInvalidChar_517, c);
    XErrorPrintf(line);
    FRee(line);
    return;
  }
}

// The slot holds the real text and the field only stars, one for one, so the field's positions
// also index the slot. With "abcdef" in the slot, typing "x" over positions 2 to 4 makes it
// "abxef", and the field shows five stars.
void maskCommunity(Widget, XtPointer slotData, XtPointer verifyData) {
  auto *verify = static_cast<XmTextVerifyCallbackStruct *>(verifyData);
  auto &slot = *static_cast<std::string *>(slotData);
  // Both ends are forced into the slot's length, and the end never falls before the start, so the
  // length replaced can't wrap around.
  const size_t start =
      std::min(static_cast<size_t>(std::max<long>(verify->startPos, 0)), slot.size());
  const size_t end =
      std::clamp(static_cast<size_t>(std::max<long>(verify->endPos, 0)), start, slot.size());
  // Without text the edit is a deletion: the range is replaced by an empty string and there is
  // nothing to mask.
  const bool inserts = verify->text && verify->text->ptr && verify->text->length > 0;
  slot.replace(start, end - start,
               inserts ? std::string(verify->text->ptr, static_cast<size_t>(verify->text->length))
                       : std::string());
  // Must follow the replacement above, which copies the typed characters; overwritten any earlier,
  // the slot would receive the stars.
  if (inserts) std::fill_n(verify->text->ptr, verify->text->length, '*');
}
