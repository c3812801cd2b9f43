// The Find Printer dialog's search: the text from the entry field or the
// four address parts, the walk of the viewed printers by address and by
// nickname, and what a find opens; the dialogs that tell the user why a
// search ends without one. Host-name look-ups block the main loop while the
// "Wait" notice stands.
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/bubble_help.h"
#include "Programs/quorlin/motif/find_printer.h"
#include "Programs/quorlin/motif/find_printer_internal.h"
#include "Programs/quorlin/motif/fullgui_view.h"
#include "Programs/quorlin/motif/ip_address_text.h"
#include "Programs/quorlin/motif/printer_actions.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/web_browser.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"

namespace {

constexpr const char *kNoList = "printer list is empty!\n";

std::string messageText(int message) {
  char *text = NLSText(message);
  std::string copy = text ? text : "";
  FRee(text);
  return copy;
}

std::string fieldText(Widget field) {
  char *text = XmTextFieldGetString(field);
  std::string copy = text ? text : "";
  XtFree(text);
  return copy;
}

// The dialogs "mesg" over the Find Printer dialog, each with its title and
// text: an error or a plain message with only OK, which destroys it, or the
// "Wait" notice without buttons.
enum class Notice { Error, Message, Wait };

Widget notice(Widget over, Notice kind, const std::string &title, const std::string &text) {
  XmString shownTitle = xztCreateString(title.c_str());
  XmString shownText = xztCreateString(text.c_str());
  Arg args[2];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogTitle, shownTitle), ++n;
  XtSetArg(args[n], XmNmessageString, shownText), ++n;
  char *name = const_cast<char *>("mesg");
  Widget dialog = kind == Notice::Error ? XmCreateErrorDialog(over, name, args, n)
                                        : XmCreateMessageDialog(over, name, args, n);
  XmStringFree(shownTitle);
  XmStringFree(shownText);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  if (kind == Notice::Wait)
    XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_OK_BUTTON));
  else
    XtAddCallback(dialog, XmNokCallback, Ok_pop_down, nullptr);
  XtManageChild(dialog);
  return dialog;
}

void tell(Widget over, Notice kind, int title, const std::string &text) {
  notice(over, kind, messageText(title), text);
}

// The "Wait" notice, drawn as far as the X server gets to before the
// search blocks.
Widget showWait(Widget over) {
  Widget wait = notice(over, Notice::Wait, "Wait", messageText(msg::GENWaiting_431));
  XmUpdateDisplay(wait);
  return wait;
}

// The search text, or nothing after telling why the address parts are not
// an address.
bool searchText(FindPrinterState *state, Widget over, std::string *text) {
  if (!state->useIpFields || !state->ipFieldsMade) {
    *text = fieldText(state->addressField);
    return true;
  }
  std::array<std::string, 4> parts;
  for (size_t i = 0; i < parts.size(); ++i) parts[i] = fieldText(state->ipFields[i]);
  const IpAddressText address = checkIpAddressParts(parts);
  switch (address.check) {
    case IpAddressCheck::Valid:
      *text = address.joined;
      return true;
    case IpAddressCheck::NotDigits:
      tell(over, Notice::Error, msg::QNInvalidInput_2616,
           messageText(msg::QNInvalidIPAddress_2615) + address.joined);
      return false;
    case IpAddressCheck::AboveByte:
      tell(over, Notice::Error, msg::QNInvalidInput_2616,
           messageText(msg::QNGreaterIP_2614) + address.joined);
      return false;
  }
  return false;
}

// The first viewed printer on port that the text names: by the dotted
// address of its host (both resolvable), else by its nickname. An empty
// nickname names no printer.
PrinterHost *findNamed(NodeArray *viewed, const std::string &text, char port) {
  const char *dotted = Get_host_ip(text.c_str());
  const std::string wanted = dotted ? dotted : "";
  for (int i = 0; i <= viewed->last; ++i) {
    auto *printer = static_cast<PrinterHost *>(viewed->items[i]->record);
    bool named = false;
    if (!wanted.empty()) {
      const char *own = Get_host_ip(getHostName(printer));
      named = own && wanted == own;
    }
    if (!named) {
      const char *nickname = getNickName(printer);
      named = *nickname && text == nickname;
    }
    if (named && getPort(printer->entry) == port) return printer;
  }
  return nullptr;
}

// The panel window and the graphic view as the toggles ask, then the row
// selected. Opening may let server replies in, which may remove the
// printer: it is looked up again by its number.
void openFound(const FindPrinterState *state, int number) {
  if (state->showPanel) workWithAPrinter(kActionOperatorPanel, number);
  PrinterHost *printer = findPrinter(number, clientAllPrinters());
  if (!printer) return;
  if (state->showGraphics) openFullGUI(printer);
  XEvent click = {};
  click.xbutton.type = ButtonPress;
  click.xbutton.button = Button1;
  Boolean more = True;
  selectPrinter(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(number)), &click, &more);
}

}  // namespace

void GetPrinterSearchText(Widget, XtPointer data, XtPointer) {
  auto *state = static_cast<FindPrinterState *>(data);
  if (!state) return;
  NodeArray *viewed = getCurrentlyViewedPrinters();
  if (!viewed) {
    std::fputs(kNoList, stdout);
    std::fflush(stdout);
    return;
  }
  // The notices go with the dialog.
  Widget over = XtParent(state->searchButton);
  if (viewed->last < 0) {
    tell(over, Notice::Error, msg::QNPrinterNotFoundTitle_2620,
         messageText(msg::QNNoPrinterOnServer_2626));
    return;
  }
  std::string text;
  if (!searchText(state, over, &text)) return;
  Widget wait = showWait(over);
  PrinterHost *found = findNamed(viewed, text, state->port);
  XtDestroyWidget(XtParent(wait));
  if (!found) {
    tell(over, Notice::Message, msg::QNPrinterNotFoundTitle_2620,
         messageText(msg::QNPrinterNotFound_2619));
  } else if (!isBidi(found)) {
    tell(over, Notice::Message, msg::QNBidiOffTitle_2621, messageText(msg::QNBidiOff_2618));
  } else {
    openFound(state, found->number);
  }
}

void DestroyFindPrinterBox(Widget button, XtPointer, XtPointer) {
  if (Widget shell = GetTopShell(button)) XtDestroyWidget(shell);
}

void Ok_pop_down(Widget dialog, XtPointer, XtPointer) {
  if (dialog && XtParent(dialog)) XtDestroyWidget(XtParent(dialog));
}
