// The Find Printer dialog's toggles: the search kind, which trades the one
// entry field for the four address parts and back, and what a search opens.
#include <Xm/Label.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <cstdint>

#include "Programs/quorlin/motif/find_printer.h"
#include "Programs/quorlin/motif/find_printer_internal.h"
#include "Programs/quorlin/motif/xztoppanel.h"
#include "common_libraries/NLS/message_numbers.h"

namespace {

using findprinter::Cell;
using findprinter::kPlaceArgs;
using findprinter::placeIn;

// The address parts and their dots in the entry form.
constexpr Cell kPartCells[4] = {{0, 7, 0, 4}, {0, 7, 5, 9}, {0, 7, 10, 14}, {0, 7, 15, 19}};
// Each dot fills the one-column gap between two parts, for example column 4 to 5 between the part
// ending at 4 and the one starting at 5. It starts at row 5 so that it sits low beside the fields.
constexpr Cell kDotCells[3] = {{5, 7, 4, 5}, {5, 7, 9, 10}, {5, 7, 14, 15}};
// Three characters hold up to 255, but also 256 to 999; the field does not stop those, the address
// check of the search does.
constexpr int kPartLength = 3;

// Made on first use.
void makeIpFields(FindPrinterState *state) {
  // A second pass would create the seven widgets again and lose the pointers to the first ones.
  if (state->ipFieldsMade) return;
  Arg args[kPlaceArgs + 2];
  for (int i = 0; i < 4; ++i) {
    Cardinal n = placeIn(kPartCells[i], args);
    XtSetArg(args[n], XmNmaxLength, kPartLength), ++n;
    XtSetArg(args[n], XmNbackground, xGetColorPixel("white")), ++n;
    // Created but not managed, so nothing shows until showIpFields manages it.
    state->ipFields[i] =
        XtCreateWidget("address", xmTextFieldWidgetClass, state->entryForm, args, n);
  }
  for (int i = 0; i < 3; ++i) {
    Cardinal n = placeIn(kDotCells[i], args);
    state->ipDots[i] = XtCreateWidget(".", xmLabelWidgetClass, state->entryForm, args, n);
  }
  state->ipFieldsMade = 1;
}

bool ipFieldsShown(const FindPrinterState *state) {
  // The first field speaks for all four and their dots, since showIpFields changes them together.
  // The flag is tested first because the array holds no widgets before makeIpFields has run.
  return state->ipFieldsMade && XtIsManaged(state->ipFields[0]);
}

void showIpFields(FindPrinterState *state, bool shown) {
  for (Widget field : state->ipFields) shown ? XtManageChild(field) : XtUnmanageChild(field);
  for (Widget dot : state->ipDots) shown ? XtManageChild(dot) : XtUnmanageChild(dot);
}

// The host-name and nickname kinds share the one entry field.
void chooseNamed(FindPrinterState *state, bool byNickname) {
  state->byHost = byNickname ? 0 : 1;
  state->byNickname = byNickname ? 1 : 0;
  state->byAddress = 0;
  // The search reads the single entry field when this is 0, even if the address parts exist and
  // still hold text.
  state->useIpFields = 0;
  findprinter::showMessage(state->promptLabel, byNickname ? msg::QNEnterPrinterNickName_2612
                                                          : msg::QNEnterPrinterHostName_2605);
  XtVaSetValues(state->addressField, XmNbackground, xGetColorPixel("white"), XmNforeground,
                xGetColorPixel("black"), nullptr);
  // Parts that were never made, or are already hidden, are left alone; the entry field then needs
  // no managing either.
  if (ipFieldsShown(state)) {
    showIpFields(state, false);
    XtManageChild(state->addressField);
  }
  XmProcessTraversal(state->addressField, XmTRAVERSE_CURRENT);
}

void chooseAddress(FindPrinterState *state) {
  state->byAddress = 1;
  state->useIpFields = 1;
  state->byHost = 0;
  state->byNickname = 0;
  XtUnmanageChild(state->addressField);
  findprinter::showMessage(state->promptLabel, msg::QNEnterPrinterIP_2613);
  // The parts must exist before showIpFields walks the arrays and before the first of them can
  // take the focus.
  makeIpFields(state);
  showIpFields(state, true);
  XmProcessTraversal(state->ipFields[0], XmTRAVERSE_CURRENT);
}

}  // namespace

void Toggled(Widget toggle, XtPointer which, XtPointer callData) {
  FindPrinterState *state = findprinter::stateOf(toggle);
  const auto *change = static_cast<XmToggleButtonCallbackStruct *>(callData);
  if (!state) return;
  // Without call data the toggle itself is asked. The kind cases act only on a toggle that went
  // on, so the one going off in the same change does not undo the new choice.
  const bool set = change ? change->set == XmSET : XmToggleButtonGetState(toggle);
  switch (static_cast<int>(reinterpret_cast<intptr_t>(which))) {
    case kToggleHostName:
      if (set) chooseNamed(state, false);
      break;
    case kToggleNickName:
      if (set) chooseNamed(state, true);
      break;
    case kToggleIpAddress:
      if (set) chooseAddress(state);
      break;
    case kTogglePanel:
    case kToggleGraphics:
      // Both flags are read afresh from both toggles, whichever of the two changed, so callData
      // plays no part here.
      state->showPanel = XmToggleButtonGetState(state->panelToggle) ? 1 : 0;
      state->showGraphics = XmToggleButtonGetState(state->graphicsToggle) ? 1 : 0;
      break;
    default:
      break;
  }
}
