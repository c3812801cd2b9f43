/*
 * Turns MenuEntry tables into Motif menus and a ListNode into an option menu. The bar and popup
 * builders walk a table up to the row with a null name; buildRows and buildPulldownMenu call each
 * other, so cascades nest as deep as the tables do. Each item carries its menu id to menuCallback
 * and updates that id's slot in the handle table. Sensitivity is settled while a widget is built,
 * so a later change of privilege does not show in menus that already exist.
 */
#include "Programs/quorlin/motif/menu_builders.h"

#include <Xm/CascadeBG.h>
#include <Xm/LabelG.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/SeparatoG.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/menu_sensitivity.h"
#include "Programs/quorlin/motif/menu_tables.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/nodes.h"

namespace {

// A row's text and mnemonic as the widget takes them.
class RowText {
 public:
  // A Latin-1 keysym equals its character code, so the first byte of the mnemonic text serves
  // directly: "S" gives 0x53. The cast to unsigned char keeps bytes above 127 from turning
  // negative. With kNoMessage nothing is looked up and NoSymbol stays.
  RowText(int label, int mnemonic) {
    char *text = NLSText(label);
    string_ = xztCreateString(text);
    FRee(text);
    if (mnemonic != kNoMessage) {
      char *first = NLSText(mnemonic);
      mnemonic_ = static_cast<KeySym>(static_cast<unsigned char>(first[0]));
      FRee(first);
    }
  }
  // Motif labels keep their own copy of the string, so it only has to outlive the create call.
  // Copying is deleted because two owners would free it twice.
  ~RowText() { XmStringFree(string_); }
  RowText(const RowText &) = delete;
  RowText &operator=(const RowText &) = delete;

  XmString string() const { return string_; }
  // NoSymbol for none.
  KeySym mnemonic() const { return mnemonic_; }

 private:
  XmString string_ = nullptr;
  KeySym mnemonic_ = NoSymbol;
};

XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

// The slot of row.id changes in both cases: a kept item replaces whatever was there, while
// releaseMenuSlot spares an open dialog.
Widget buildItem(Widget menu, const MenuEntry &row, bool sensitive) {
  const RowText text(row.label, row.mnemonic);
  Widget item = XtVaCreateManagedWidget(row.name, xmPushButtonGadgetClass, menu, XmNsensitive,
                                        sensitive ? True : False, XmNlabelString, text.string(),
                                        XmNuserData, asData(row.id), nullptr);
  if (text.mnemonic() != NoSymbol) XtVaSetValues(item, XmNmnemonic, text.mnemonic(), nullptr);
  XtAddCallback(item, XmNactivateCallback, menuCallback, asData(row.id));
  if (row.noHandle == 0) {
    keepMenuItem(row.id, item);
  } else {
    releaseMenuSlot(row.id);
  }
  return item;
}

void buildLabel(Widget menu, const MenuEntry &row) {
  const RowText text(row.label, row.mnemonic);
  Widget label = XtVaCreateManagedWidget(row.name, xmLabelGadgetClass, menu, XmNlabelString,
                                         text.string(), XmNuserData, asData(0), nullptr);
  if (text.mnemonic() != NoSymbol) XtVaSetValues(label, XmNmnemonic, text.mnemonic(), nullptr);
}

enum class Placement { Pulldown, Popup };

// Rows named "" are still built, since only a null name ends the table; a null table gives an
// empty menu. Placement affects just the items directly in this table: a cascade inside a popup
// has its own rows judged by the pulldown rule.
void buildRows(Widget menu, const MenuEntry *table, Placement placement) {
  for (const MenuEntry *row = table; row && row->name; ++row) {
    switch (row->type) {
      case kItem:
        buildItem(
            menu, *row,
            placement == Placement::Popup ? popupItemSensitive(*row) : pulldownItemSensitive(*row));
        break;
      case kSeparator:
        XtVaCreateManagedWidget("sep", xmSeparatorGadgetClass, menu, XmNuserData, asData(0),
                                nullptr);
        break;
      case kCascade:
        buildPulldownMenu(menu, row->name, row->label, row->mnemonic, row->subMenu,
                          row->privileged);
        break;
      case kLabel:
        buildLabel(menu, *row);
        break;
      // An unknown type is reported and its row left out, and the loop goes on. The longest line
      // is 29 + 11 + 2 = 42 characters, well within the 64 bytes.
      default: {
        char line[64];
        snprintf(line, sizeof line, "Error: Unknown menubar type: %d.\n", row->type);
        XErrorPrintf(line);
      }
    }
  }
}

}  // namespace

Widget buildMenuBar(Widget parent, const MenuEntry *table) {
  Arg args[3];
  XtSetArg(args[0], XmNtopAttachment, XmATTACH_FORM);
  XtSetArg(args[1], XmNleftAttachment, XmATTACH_FORM);
  XtSetArg(args[2], XmNrightAttachment, XmATTACH_FORM);
  Widget bar = XmCreateMenuBar(parent, const_cast<char *>("menuBar"), args, 3);
  Widget help = nullptr;
  // The row's type is not looked at: each row becomes a cascade. help ends up as the last one,
  // MBHelp in quorlinMenuBar, or stays null for an empty table.
  for (const MenuEntry *row = table; row && row->name; ++row) {
    help =
        buildPulldownMenu(bar, row->name, row->label, row->mnemonic, row->subMenu, row->privileged);
  }
  if (help) XtVaSetValues(bar, XmNmenuHelpWidget, help, nullptr);
  return bar;
}

Widget buildPulldownMenu(Widget parentMenu, const char *name, int label, int mnemonic,
                         const MenuEntry *subTable, char privileged) {
  // Made before the cascade, which needs it for XmNsubMenuId, and under the same parent, as Motif
  // requires.
  Widget pulldown = XmCreatePulldownMenu(parentMenu, const_cast<char *>("pulldown"), nullptr, 0);
  const RowText text(label, mnemonic);
  Widget cascade =
      XtVaCreateManagedWidget(name, xmCascadeButtonGadgetClass, parentMenu, XmNsensitive,
                              cascadeSensitive(privileged) ? True : False, XmNsubMenuId, pulldown,
                              XmNlabelString, text.string(), XmNuserData, asData(0), nullptr);
  if (text.mnemonic() != NoSymbol) XtVaSetValues(cascade, XmNmnemonic, text.mnemonic(), nullptr);
  // The rows are built even under an insensitive cascade, so their handle slots are filled all the
  // same.
  buildRows(pulldown, subTable, Placement::Pulldown);
  return cascade;
}

Widget buildPopupMenu(Widget parent, const MenuEntry *table) {
  Widget popup = XmCreatePopupMenu(parent, const_cast<char *>("menuPopup"), nullptr, 0);
  buildRows(popup, table, Placement::Popup);
  return popup;
}

Widget buildOptionMenu(Widget parent, ListNode *list, ArgList args, Cardinal argCount) {
  Widget pulldown = XmCreatePulldownMenu(parent, const_cast<char *>("optionMenu"), args, argCount);
  // The caller's arguments apply to both the pulldown and the option menu; the copy makes room for
  // two more without touching the caller's array.
  std::vector<Arg> all(args, args + argCount);
  XmString blank = xztCreateString(" ");
  Arg arg;
  XtSetArg(arg, XmNlabelString, blank);
  all.push_back(arg);
  XtSetArg(arg, XmNsubMenuId, pulldown);
  all.push_back(arg);
  Widget option = XmCreateOptionMenu(parent, const_cast<char *>("optionMenu"), all.data(),
                                     static_cast<Cardinal>(all.size()));
  XmStringFree(blank);
  for (int i = 0; i < list->count; ++i) {
    ListStruct &item = list->items[i];
    item.label = NLSTranslate(item.label, 1);
    XmString text = xztCreateString(item.label);
    Widget choice = XtVaCreateManagedWidget("", xmPushButtonGadgetClass, pulldown, XmNlabelString,
                                            text, XmNuserData, asData(i), nullptr);
    XmStringFree(text);
    // listCallback gets the list as client data and the choice's index as user data, so the list
    // must live as long as the menu.
    XtAddCallback(choice, XmNactivateCallback, listCallback, list);
    // A defaultItem outside 0 to count - 1 matches no choice, and XmNmenuHistory is then not set
    // here.
    if (i == list->defaultItem) XtVaSetValues(option, XmNmenuHistory, choice, nullptr);
  }
  XtManageChild(option);
  return option;
}
