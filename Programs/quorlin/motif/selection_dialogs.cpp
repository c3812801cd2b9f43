// The dialogs themselves: which printers each lists and how, its selection
// policy and its entry fields.
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MwmUtil.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <string>
#include <unordered_set>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/web_browser.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "protocol/qn_response.h"

namespace {

// Move and resize; border, resize handles and title.
constexpr int kDialogFunctions = MWM_FUNC_RESIZE | MWM_FUNC_MOVE;
constexpr int kDialogDecorations = MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE;

// Both limits go to the text widgets as XmNmaxLength, so the toolkit itself stops longer typing.
constexpr int kAddressLength = 255;
constexpr int kNameLength = 80;
const char *const kDefaultCommunity = "public";
// What an address or a name may hold beside letters and digits.
const char *const kNameCharacters = ":-_/,.";

// Where the rows come from: every printer the client knows, or just those in the current view.
enum class Source { All, Viewed };
enum class Filter { Any, Bidirectional, OperatorPanel, AdapterReset, PrinterReset, PanelLock };
enum class Entry { PortAndName, HostName, DisplayName };
enum class Policy { NoChoice, Single, Extended, ExtendedWhenPrivileged };
enum class Fields { NoFields, AddPrinter, Communities, Name, ViewFile };

// One dialog as data. The code below branches on these columns, so a new dialog that fits the
// existing choices needs a table row and no new code.
struct Dialog {
  int id;
  int title;
  int listLabel;
  Source source;
  Filter filter;
  Entry entry;
  Policy policy;
  Fields fields;
};

// Ids must be unique, since the lookup takes the first match, and the same id also keys the widget
// handle, the PrinterSelection and the callbacks' client data.
constexpr Dialog kDialogs[] = {
    {kSelectAddPrinter, msg::QNAddPrinterTitle_587, msg::QNPortHost_691, Source::All, Filter::Any,
     Entry::PortAndName, Policy::NoChoice, Fields::AddPrinter},
    {kSelectRemovePrinter, msg::QNRemovePrinterTitle_712, msg::QNPortHost_691, Source::All,
     Filter::Any, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectPrinterName, msg::QNChangePrinterNameTitle_600, msg::QNPortHost_691, Source::All,
     Filter::Any, Entry::PortAndName, Policy::Single, Fields::Name},
    {kSelectCommunityName, msg::QNChangeAdapterCommTitle_596, msg::QNHost_662, Source::All,
     Filter::Any, Entry::HostName, Policy::ExtendedWhenPrivileged, Fields::Communities},
    {kSelectRefreshPrinters, msg::QNViewRefreshTitle_758, msg::QNPortHost_691, Source::All,
     Filter::Any, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectExtendedStatus, msg::QNStatus_732, msg::QNPortHost_691, Source::Viewed, Filter::Any,
     Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectPrinterGraphic, msg::QNPrinterGraphTitle_696, msg::QNPortHost_691, Source::Viewed,
     Filter::Bidirectional, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectOperatorPanel, msg::QNPrinterOppanelTitle_699, msg::QNPortHost_691, Source::Viewed,
     Filter::OperatorPanel, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectOnlyThesePrinters, msg::QNViewPrintersTitle_755, msg::QNPortHost_691, Source::All,
     Filter::Any, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectResetPrintServers, msg::QNResetAdaptersTitle_717, msg::QNHost_662, Source::All,
     Filter::AdapterReset, Entry::DisplayName, Policy::Extended, Fields::NoFields},
    {kSelectResetPrinters, msg::QNResetPrintersTitle_721, msg::QNPortHost_691, Source::All,
     Filter::PrinterReset, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectLockPanels, msg::QNLockPanelsTitle_670, msg::QNPortHost_691, Source::All,
     Filter::PanelLock, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kSelectUnlockPanels, msg::QNUnlockPanelsTitle_746, msg::QNPortHost_691, Source::All,
     Filter::PanelLock, Entry::PortAndName, Policy::Extended, Fields::NoFields},
    {kMenuPrinterWebPage, msg::QNSelectPrinterForBrowser_2785, msg::QNPortHost_691, Source::All,
     Filter::Any, Entry::PortAndName, Policy::Single, Fields::NoFields},
    {kSelectSavePrinterView, msg::QNSavePrtViewTitle_2375, msg::QNPortHost_691, Source::All,
     Filter::Any, Entry::PortAndName, Policy::Extended, Fields::ViewFile},
};

// An id without a table row gives null, on which displayPrinterSelection returns without opening
// anything.
const Dialog *dialogOf(int id) {
  for (const Dialog &dialog : kDialogs)
    if (dialog.id == id) return &dialog;
  return nullptr;
}

// Carries a small integer in a pointer-sized argument; the result is never an address to
// dereference.
XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }
XtArgVal stringArg(XmString string) { return reinterpret_cast<XtArgVal>(string); }

// A compound string of a catalogue message.
XmString messageString(int message) {
  // The catalogue text is released here, while the compound string belongs to the caller, who must
  // free it with XmStringFree.
  char *text = NLSText(message);
  XmString string = xztCreateString(text);
  FRee(text);
  return string;
}

// Reads printer->entry without a check, so callers must have ruled out a null entry first, as
// fillList does.
bool passes(Filter filter, PrinterHost *printer) {
  const uint16_t features = printer->entry->features;
  switch (filter) {
    case Filter::Any:
      return true;
    case Filter::Bidirectional:
      return isBidi(printer) != 0;
    case Filter::OperatorPanel:
      // Two conditions must hold here: the printer type passes GenGuiCheck and the feature bit is
      // set. The reset and lock filters look at their feature bit alone.
      return GenGuiCheck(static_cast<short>(printer->entry->printer_type)) &&
             (features & kFeatureOpPanel);
    case Filter::AdapterReset:
      return features & kFeatureAdapterReset;
    case Filter::PrinterReset:
      return features & kFeaturePrinterReset;
    case Filter::PanelLock:
      return features & kFeaturePanelLock;
  }
  return false;
}

// Returns the text a printer is listed under. fillList also uses it as the key for duplicates, so
// the choice of entry decides which printers collapse into one row.
std::string entryText(Entry entry, PrinterHost *printer) {
  switch (entry) {
    case Entry::HostName:
      return getHostName(printer);
    case Entry::DisplayName:
      return getPrinterName(printer);
    case Entry::PortAndName:
      break;
  }
  // An address without a port character shows a blank in the port column.
  const int port = getPort(printer->entry);
  char *text =
      NLSText(msg::QNPortHostSPrintfString_692, port ? port : ' ', getPrinterName(printer));
  // Copying into a std::string lets the message buffer be freed here; a null message becomes an
  // empty entry.
  std::string copy = text ? text : "";
  FRee(text);
  return copy;
}

// Fills the list and the dialog's position table; the position of the
// active printer, or 0 when it is not listed.
int fillList(const Dialog &dialog, Widget list, PrinterSelection &selection) {
  NodeArray *source = dialog.source == Source::All ? clientAllPrinters() : clientViewedPrinters();
  const int active = getActivePrinterNumber();
  int activePosition = 0;
  std::unordered_set<std::string> listed;
  std::vector<XmString> items;
  selection.positions.clear();
  // last is the index of the final element, not a count, hence <=. A null array leaves the list
  // empty, and slots without a node, record or entry are skipped.
  for (int i = 0; source && i <= source->last; ++i) {
    NodePtr *node = source->items[i];
    auto *printer = node ? static_cast<PrinterHost *>(node->record) : nullptr;
    if (!printer || !printer->entry || !passes(dialog.filter, printer)) continue;
    std::string text = entryText(dialog.entry, printer);
    // Only the first printer with a given text is listed. Under Entry::HostName, two printers on
    // one host make one row, standing for the number of the first.
    if (!listed.insert(text).second) continue;
    items.push_back(xztCreateString(text.c_str()));
    // Pushed in step with items, so the two stay parallel. Motif counts list positions from 1, so
    // the printer at position p is positions[p - 1].
    selection.positions.push_back(printer->number);
    // The size after the push is the item's own position: the third item pushed gives 3. Add
    // Printer is left out, so it always yields 0 and nothing is preselected in its insensitive
    // list.
    if (dialog.id != kSelectAddPrinter && printer->number == active)
      activePosition = static_cast<int>(items.size());
  }
  XtVaSetValues(list, XmNitems, items.data(), XmNitemCount, static_cast<int>(items.size()),
                nullptr);
  // The list widget keeps its own copies of the items, so these can be freed once they are set.
  for (XmString item : items) XmStringFree(item);
  return activePosition;
}

// Sets how many rows can be chosen and hooks selectionCallback to the matching reason. Motif calls
// a different callback list for each policy, so policy and callback must change together.
void setPolicy(const Dialog &dialog, Widget list) {
  Policy policy = dialog.policy;
  // Resolved before the switch, so privileged users may change several hosts at once and others
  // one at a time.
  if (policy == Policy::ExtendedWhenPrivileged)
    policy = isPrivilidged() ? Policy::Extended : Policy::Single;
  const XtPointer id = asData(dialog.id);
  switch (policy) {
    case Policy::Extended:
      XtVaSetValues(list, XmNselectionPolicy, XmEXTENDED_SELECT, nullptr);
      XtAddCallback(list, XmNextendedSelectionCallback, selectionCallback, id);
      break;
    case Policy::Single:
      XtVaSetValues(list, XmNselectionPolicy, XmSINGLE_SELECT, nullptr);
      XtAddCallback(list, XmNsingleSelectionCallback, selectionCallback, id);
      break;
    default: {
      // Add Printer shows the list for reference: it scrolls, nothing in it
      // can be chosen.
      XtSetSensitive(list, False);
      // The list sits inside a scrolled window, its parent, which owns the bars. A bar that does
      // not exist leaves its slot null and is skipped.
      Widget bars[2] = {nullptr, nullptr};
      XtVaGetValues(XtParent(list), XmNverticalScrollBar, &bars[0], XmNhorizontalScrollBar,
                    &bars[1], nullptr);
      for (Widget bar : bars)
        if (bar) XtSetSensitive(bar, True);
      break;
    }
  }
}

// A label and its entry field. A field that is verified takes only the
// name characters; a masked one shows "*" for each character it holds.
enum class Check { Plain, Name, Masked };

// The slot's address is handed to the callbacks, so the string must outlive the field; a local
// string would leave them a dangling pointer.
void addField(Widget form, int label, int maxLength, const char *preset, std::string &slot,
              Check check) {
  XmString text = messageString(label);
  XtVaCreateManagedWidget("LabelField", xmLabelWidgetClass, form, XmNlabelString, text, nullptr);
  XmStringFree(text);
  // Each new dialog starts from the preset, overwriting what an earlier one left in the slot. For
  // a masked preset of "public" the field shows six asterisks while the slot holds the real word.
  slot = preset;
  const std::string shown = check == Check::Masked ? std::string(slot.size(), '*') : slot;
  Widget field = XtVaCreateManagedWidget("TextField", xmTextWidgetClass, form, XmNmaxLength,
                                         maxLength, XmNvalue, shown.c_str(), nullptr);
  // The callback is added after the preset is in place, so it sees only later edits. The widget
  // holds nothing but asterisks, so its text cannot serve as the value, and setTextCallback is not
  // attached.
  if (check == Check::Masked) {
    XtAddCallback(field, XmNmodifyVerifyCallback, maskCommunity, &slot);
    return;
  }
  // A name field gets both callbacks: modify-verify runs before an edit is applied and
  // value-changed after it, so the slot is updated only by edits that were let through.
  if (check == Check::Name)
    XtAddCallback(field, XmNmodifyVerifyCallback, CBcheckPrinter,
                  const_cast<char *>(kNameCharacters));
  XtAddCallback(field, XmNvalueChangedCallback, setTextCallback, &slot);
}

Widget fieldForm(Widget dialog, const char *name) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, dialog, XmNorientation, XmVERTICAL,
                                 XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
}

// Each field is bound to its own string outside this function. Add Printer and the community
// change use separate read and write strings, so one dialog's entries do not overwrite the
// other's.
void addFields(Fields fields, Widget dialog) {
  switch (fields) {
    case Fields::NoFields:
      return;
    case Fields::AddPrinter: {
      Widget form = fieldForm(dialog, "CommunityForm");
      addField(form, msg::QNHostPortEntryLabel_663, kAddressLength, "", newHostText, Check::Name);
      addField(form, msg::QNReadAdapterComm_709, kNameLength, kDefaultCommunity, newReadCommunity,
               Check::Plain);
      addField(form, msg::QNWriteAdapterComm_768, kNameLength, kDefaultCommunity, newWriteCommunity,
               Check::Masked);
      return;
    }
    case Fields::Communities: {
      Widget form = fieldForm(dialog, "CommunityForm");
      addField(form, msg::QNReadAdapterComm_709, kNameLength, kDefaultCommunity,
               changeReadCommunity, Check::Plain);
      addField(form, msg::QNWriteAdapterComm_768, kNameLength, kDefaultCommunity,
               changeWriteCommunity, Check::Masked);
      return;
    }
    // The two cases differ only in the label; both keep their text in newNameText and accept the
    // same characters.
    case Fields::Name:
    case Fields::ViewFile: {
      Widget form = fieldForm(dialog, "PrinterNameForm");
      addField(form,
               fields == Fields::Name ? msg::QNNewPrinterNameLabel_677
                                      : msg::QNSavePrtViewFileNameLabel_2376,
               kNameLength, "", newNameText, Check::Name);
      return;
    }
  }
}

Widget workArea() {
  Widget area = getWorkAreaHandle();
  return area ? area : getScrolledWindowHandle();
}

// Managing the box pops its shell up again if it was down. The shell has a window only once
// realized, so raising is skipped before that.
void raise(Widget dialog) {
  Widget shell = XtParent(dialog);
  if (!XtIsManaged(dialog)) XtManageChild(dialog);
  if (XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
}

// Returns the selection box, still unmanaged; its parent is the dialog shell that the toolkit
// creates with it.
Widget createDialog(const Dialog &dialog) {
  XmString title = messageString(dialog.title);
  XmString ok = messageString(msg::GENOk_357);
  XmString cancel = messageString(msg::GENCancel_227);
  XmString help = messageString(msg::GENHelp_294);
  XmString label = messageString(dialog.listLabel);
  // Room for nine arguments, of which eight are filled; grow the array before adding more than
  // one. The increment stands outside XtSetArg because the macro may evaluate its first argument
  // more than once.
  Arg args[9];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogTitle, stringArg(title)), ++n;
  XtSetArg(args[n], XmNokLabelString, stringArg(ok)), ++n;
  XtSetArg(args[n], XmNcancelLabelString, stringArg(cancel)), ++n;
  XtSetArg(args[n], XmNhelpLabelString, stringArg(help)), ++n;
  XtSetArg(args[n], XmNlistLabelString, stringArg(label)), ++n;
  XtSetArg(args[n], XmNuserData, asData(dialog.id)), ++n;
  XtSetArg(args[n], XmNmwmFunctions, kDialogFunctions), ++n;
  XtSetArg(args[n], XmNmwmDecorations, kDialogDecorations), ++n;
  Widget box = XmCreateSelectionDialog(workArea(), const_cast<char *>("printerSelection"), args, n);
  // The widgets have copied the strings by now, so the originals are freed in one go.
  for (XmString string : {title, ok, cancel, help, label}) XmStringFree(string);
  // Leaves the list with the OK, Cancel and Help buttons. Typed input goes into the fields that
  // addFields creates instead of the box's own text field.
  for (unsigned char child : {XmDIALOG_TEXT, XmDIALOG_SELECTION_LABEL, XmDIALOG_APPLY_BUTTON})
    if (Widget widget = XmSelectionBoxGetChild(box, child)) XtUnmanageChild(widget);
  return box;
}

}  // namespace

// Opens the dialog, or raises it if it is already up. A new one is filled, wired and registered
// under its id before it is managed, so it is laid out once with its extra fields.
void displayPrinterSelection(int id) {
  const Dialog *dialog = dialogOf(id);
  if (!dialog) return;
  // The class check keeps some other kind of widget stored under this id from being taken for the
  // open dialog.
  if (Widget open = getHandle(id); open && XmIsSelectionBox(open)) {
    raise(open);
    return;
  }
  Widget box = createDialog(*dialog);
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  PrinterSelection &selection = selectionOf(id);
  // Starts the new dialog with nothing chosen; it must come before the preselection below, whose
  // callback reports the active printer.
  selection.chosen.clear();
  const int active = fillList(*dialog, list, selection);
  setPolicy(*dialog, list);
  const XtPointer data = asData(id);
  XtAddCallback(box, XmNokCallback, okCallback, data);
  XtAddCallback(box, XmNhelpCallback, helpCallback, data);
  // The same cleanup is hooked to the shell's popdown and its destruction, so it runs whichever
  // way the dialog goes away.
  XtAddCallback(XtParent(box), XmNpopdownCallback, destroyPopup, data);
  XtAddCallback(XtParent(box), XmNdestroyCallback, destroyPopup, data);
  setHandle(id, box);
  addFields(dialog->fields, box);
  XtManageChild(box);
  // Scrolls the active printer to the top and selects it. The True makes Motif call the selection
  // callback as if the user had clicked, so setPolicy must have attached it already.
  if (active) {
    XmListSetPos(list, active);
    XmListSelectPos(list, active, True);
  }
}
