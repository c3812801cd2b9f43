// The menus built from their tables on a private X server: every entry as
// its row says, the handle table, the option menu, and the sensitivity
// rules, checked as root and, through setpriv, as an ordinary user who is or
// is not a member of the group that owns the tool's program file.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <X11/keysym.h>
#include <Xm/CascadeBG.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/SeparatoG.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/menu_builders.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/menu_tables.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/nodes.h"
#include "tests/support/rerun_as_nobody.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using widgetkit::labelText;

// Motif returns a pointer to the menu's own child array. Copying it keeps the list usable when the
// menu later changes or is destroyed; the widgets themselves are not kept alive.
std::vector<Widget> childrenOf(Widget menu) {
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(menu, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  return std::vector<Widget>(children, children + count);
}

// Works for a cascade button and also for an option menu, which holds its pulldown under the same
// resource. The result stays null when nothing is attached.
Widget subMenuOf(Widget cascade) {
  Widget menu = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &menu, nullptr);
  return menu;
}

// Reads the number stored in the pointer-sized user data. A widget without any reads as 0, which
// is what separators, labels and cascades are checked for.
intptr_t userDataOf(Widget widget) {
  XtPointer data = nullptr;
  XtVaGetValues(widget, XmNuserData, &data, nullptr);
  return reinterpret_cast<intptr_t>(data);
}

KeySym mnemonicOf(Widget widget) {
  KeySym mnemonic = NoSymbol;
  XtVaGetValues(widget, XmNmnemonic, &mnemonic, nullptr);
  return mnemonic;
}

// Motif's own value for no mnemonic.
constexpr KeySym kNoMnemonic = XK_VoidSymbol;

// The mnemonic is the first byte of the catalogue text with that number. The cast to unsigned char
// keeps a byte above 127 from being sign-extended into a huge KeySym.
KeySym mnemonicFor(int number) {
  if (number == kNoMessage) return kNoMnemonic;
  return static_cast<unsigned char>(NLSTextString(number)[0]);
}

// Checks a built menu against its table, row by row, and collects its items.
void expectRows(Widget menu, const MenuEntry *table, const std::string &where,
                std::vector<Widget> *items = nullptr) {
  // The table ends at a row with a null name, and child n is expected to come from row n. That
  // holds for tables whose rows are all built; a table with a row the builder leaves out cannot be
  // checked here.
  const std::vector<Widget> children = childrenOf(menu);
  size_t rows = 0;
  for (const MenuEntry *row = table; row->name; ++row, ++rows) {
    // Names the row in failure messages. A row with an empty name is shown by its position, such
    // as "client bar/File/#2".
    const std::string at = where + "/" + (*row->name ? row->name : "#" + std::to_string(rows));
    // Stops before reading past the children. The assertion leaves this call alone, so a caller
    // higher up in the recursion carries on with its next row.
    ASSERT_LT(rows, children.size()) << at;
    Widget child = children[rows];
    switch (row->type) {
      case kSeparator:
        EXPECT_EQ(XtClass(child), xmSeparatorGadgetClass) << at;
        EXPECT_STREQ(XtName(child), "sep") << at;
        EXPECT_EQ(userDataOf(child), 0) << at;
        // Goes on with the next row, because a separator has no label or mnemonic for the common
        // checks after the switch.
        continue;
      case kCascade:
        EXPECT_EQ(XtClass(child), xmCascadeButtonGadgetClass) << at;
        EXPECT_EQ(userDataOf(child), 0) << at;
        // Descends with the same item list, so the items of all levels end up in one vector, in
        // table order.
        expectRows(subMenuOf(child), row->subMenu, at, items);
        break;
      case kLabel:
        EXPECT_EQ(XtClass(child), xmLabelGadgetClass) << at;
        EXPECT_EQ(userDataOf(child), 0) << at;
        break;
      case kItem: {
        EXPECT_EQ(XtClass(child), xmPushButtonGadgetClass) << at;
        EXPECT_EQ(userDataOf(child), row->id) << at;
        XtCallbackList calls = nullptr;
        XtVaGetValues(child, XmNactivateCallback, &calls, nullptr);
        ASSERT_NE(calls, nullptr) << at;
        EXPECT_EQ(calls[0].callback, menuCallback) << at;
        EXPECT_EQ(reinterpret_cast<intptr_t>(calls[0].closure), row->id) << at;
        // Xt ends a callback list with an entry whose callback is null. Finding it second proves
        // that the item has exactly one callback, so one click is dispatched once.
        EXPECT_EQ(calls[1].callback, nullptr) << at;
        if (items) items->push_back(child);
        break;
      }
    }
    EXPECT_STREQ(XtName(child), row->name) << at;
    EXPECT_EQ(labelText(child), NLSTextString(row->label)) << at;
    EXPECT_EQ(mnemonicOf(child), mnemonicFor(row->mnemonic)) << at;
  }
  // Catches extra children after the last row, which the loop itself would not see.
  EXPECT_EQ(children.size(), rows) << where;
}

Widget helpOf(Widget bar) {
  Widget help = nullptr;
  XtVaGetValues(bar, XmNmenuHelpWidget, &help, nullptr);
  return help;
}

// Walks both bars and both popups against their tables. The menus come back unmanaged, so showing
// them is left to the caller.
TEST(MenuTrees, EveryEntryIsBuiltAsItsRowSays) {
  Widget form = widgetkit::board();
  const struct {
    const char *label;
    const MenuEntry *table;
  } bars[] = {{"client bar", quorlinMenuBar}, {"tool bar", ztkprtMenuBar}};
  for (const auto &b : bars) {
    Widget bar = buildMenuBar(form, b.table);
    EXPECT_STREQ(XtName(bar), "menuBar") << b.label;
    EXPECT_FALSE(XtIsManaged(bar)) << b.label;
    expectRows(bar, b.table, b.label);
    const std::vector<Widget> cascades = childrenOf(bar);
    ASSERT_FALSE(cascades.empty());
    // Motif sets the help widget apart from the other cascades, so the bar must name its last
    // cascade, "MBHelp", as that widget.
    EXPECT_EQ(helpOf(bar), cascades.back()) << b.label;
    EXPECT_STREQ(XtName(cascades.back()), "MBHelp") << b.label;
    unsigned char top = 0;
    unsigned char left = 0;
    unsigned char right = 0;
    XtVaGetValues(bar, XmNtopAttachment, &top, XmNleftAttachment, &left, XmNrightAttachment, &right,
                  nullptr);
    EXPECT_EQ(top, XmATTACH_FORM);
    EXPECT_EQ(left, XmATTACH_FORM);
    EXPECT_EQ(right, XmATTACH_FORM);
    EXPECT_STREQ(XtName(subMenuOf(cascades.front())), "pulldown");
  }
  const struct {
    const char *label;
    const MenuEntry *table;
  } popups[] = {{"message popup", messagePopupMenu}, {"row popup", printerPopupMenu}};
  for (const auto &p : popups) {
    Widget popup = buildPopupMenu(form, p.table);
    EXPECT_STREQ(XtName(popup), "menuPopup") << p.label;
    EXPECT_FALSE(XtIsManaged(popup)) << p.label;
    expectRows(popup, p.table, p.label);
  }
  // The catalogue's texts, spot-checked against the walk's own look-up.
  Widget popup = buildPopupMenu(form, printerPopupMenu);
  // The walk compares the labels with NLSTextString, the look-up it shares with the tables'
  // message numbers. Literal texts here would reveal a catalogue that gives wrong texts on both
  // sides.
  EXPECT_EQ(labelText(childrenOf(popup)[0]), "Printer options");
  Widget bar = buildMenuBar(form, quorlinMenuBar);
  Widget edit = XtNameToWidget(subMenuOf(childrenOf(bar)[1]), "Clear");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(labelText(edit), "Clear Message Window");
  EXPECT_EQ(mnemonicOf(edit), static_cast<KeySym>('l'));
}

// Type 7 is none of the known row types. The builder passes over that row without ending the menu,
// so three rows give two children and slot 9 stays empty. A missing mnemonic must leave Motif's
// own "none" value.
TEST(MenuTrees, RowsWithoutMnemonicOrOfUnknownType) {
  const MenuEntry odd[] = {
      {"Plain", 235, kNoMessage, kItem, 6, 0, 0, nullptr},
      {"Odd", 235, 236, 7, 9, 0, 0, nullptr},
      {"Title", 700, kNoMessage, kLabel, 0, 0, 3, nullptr},
      {nullptr, 0, 0, kItem, 0, 0, 0, nullptr},
  };
  Widget popup = buildPopupMenu(widgetkit::board(), odd);
  const std::vector<Widget> children = childrenOf(popup);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_STREQ(XtName(children[0]), "Plain");
  EXPECT_EQ(mnemonicOf(children[0]), kNoMnemonic);
  EXPECT_STREQ(XtName(children[1]), "Title");
  EXPECT_EQ(getHandle(9), nullptr);
}

// The menu item at a path of names ("Manage.Queue") in a bar or popup.
Widget entryAt(Widget menu, const std::string &path) {
  // Takes one name per round. For "Manage.Queue" the first round finds the dot at 6 and looks up
  // "Manage", then goes on from position 7 in its submenu; the second finds no dot and returns
  // "Queue". An unknown name gives null.
  Widget here = menu;
  size_t start = 0;
  while (here) {
    const size_t dot = path.find('.', start);
    const std::string name = path.substr(start, dot == std::string::npos ? dot : dot - start);
    Widget found = nullptr;
    for (Widget child : childrenOf(here))
      if (name == XtName(child)) found = child;
    if (dot == std::string::npos || !found) return found;
    here = subMenuOf(found);
    start = dot + 1;
  }
  return nullptr;
}

TEST(HandleTable, TheBarTakesTheSlotOfClearAfterTheMessagePopup) {
  // The handle table is shared by the whole process, so a test starts by emptying what earlier
  // menus left in it.
  initMenuBarHandles();
  Widget form = widgetkit::board();
  Widget popup = buildPopupMenu(form, messagePopupMenu);
  EXPECT_EQ(getHandle(6), entryAt(popup, "Clear"));
  Widget bar = buildMenuBar(form, quorlinMenuBar);
  // Both menus have an item with id 6. The one built later takes the slot, so the order of the two
  // builds matters here.
  EXPECT_EQ(getHandle(6), entryAt(bar, "Edit.Clear"));
  EXPECT_EQ(getHandle(1), entryAt(bar, "File.Exit"));
  EXPECT_EQ(getHandle(53), entryAt(bar, "Edit.PrinterSearch"));
  // The raw table is indexed by the menu id, just like getHandle().
  EXPECT_EQ(getMenuBarHandles()[48], entryAt(bar, "Manage.Queue"));
  // Items with noHandle 4 leave their slot to the dialogs.
  for (int id : {59, 68, 12, 24, 16, 18, 14, 20, 40, 57}) EXPECT_EQ(getHandle(id), nullptr) << id;
  // By id: a kept item is greyed and restored; an empty slot or an id
  // outside the table changes nothing.
  setMenuBarIDInsensitive(53);
  EXPECT_FALSE(XtIsSensitive(getHandle(53)));
  setMenuBarIDSensitive(53);
  EXPECT_TRUE(XtIsSensitive(getHandle(53)));
  // Covers an empty slot inside the table and the first id beyond each end of it.
  for (int id : {59, -1, kMenuHandleSlots}) {
    setMenuBarIDSensitive(id);
    setMenuBarIDInsensitive(id);
    EXPECT_EQ(getHandle(id), nullptr) << id;
  }
  initMenuBarHandles();
  for (int id = 0; id < kMenuHandleSlots; ++id) EXPECT_EQ(getHandle(id), nullptr) << id;
}

TEST(HandleTable, AnOpenDialogSurvivesBuildingARowPopup) {
  initMenuBarHandles();
  Widget form = widgetkit::board();
  // Plain unmanaged forms play the dialogs, since the table stores nothing more than widgets.
  Widget nameDialog = XtVaCreateWidget("printerName", xmFormWidgetClass, form, nullptr);
  Widget communityDialog = XtVaCreateWidget("community", xmFormWidgetClass, form, nullptr);
  setHandle(16, nameDialog);
  setHandle(18, communityDialog);
  // The popup contains items with the ids 16 and 18. Had they been stored, the open dialogs would
  // have lost their handles.
  buildPopupMenu(form, printerPopupMenu);
  EXPECT_EQ(getHandle(16), nameDialog);
  EXPECT_EQ(getHandle(18), communityDialog);
  // Once the dialog is gone its slot is free again.
  setHandle(16, nullptr);
  buildPopupMenu(form, printerPopupMenu);
  // The slot stays empty even when it is free: the popup's item does not claim it.
  EXPECT_EQ(getHandle(16), nullptr);
  EXPECT_EQ(getHandle(18), communityDialog);
}

// Compares pointer values without looking into the widgets, so it may be used after the items have
// been destroyed.
bool holdsAny(const std::vector<Widget> &items) {
  for (int id = 0; id < kMenuHandleSlots; ++id)
    for (Widget item : items)
      if (getHandle(id) == item) return true;
  return false;
}

// Two rows build the same popup and compete for the same slots. Destroying a row must clear the
// slots that still hold its own items, and must not touch a slot that the other row has taken
// over.
TEST(HandleTable, NoSlotKeepsTheItemsOfADestroyedRowPopup) {
  initMenuBarHandles();
  Widget form = widgetkit::board();
  Widget firstRow = XtVaCreateManagedWidget("row1", xmFormWidgetClass, form, nullptr);
  Widget secondRow = XtVaCreateManagedWidget("row2", xmFormWidgetClass, form, nullptr);
  std::vector<Widget> firstItems;
  std::vector<Widget> secondItems;
  expectRows(buildPopupMenu(firstRow, printerPopupMenu), printerPopupMenu, "row1", &firstItems);
  expectRows(buildPopupMenu(secondRow, printerPopupMenu), printerPopupMenu, "row2", &secondItems);
  // The row built last holds the slots of its kept items.
  for (int id : {49, 51, 22, 21, 25}) EXPECT_NE(getHandle(id), nullptr) << id;
  EXPECT_TRUE(holdsAny(secondItems));
  // The first row goes: the second row's items stay.
  XtDestroyWidget(firstRow);
  EXPECT_FALSE(holdsAny(firstItems));
  for (int id : {49, 51, 22, 21, 25}) EXPECT_NE(getHandle(id), nullptr) << id;
  // The second goes: nothing points at its items any more.
  XtDestroyWidget(secondRow);
  EXPECT_FALSE(holdsAny(secondItems));
  for (int id : {49, 51, 22, 21, 25}) EXPECT_EQ(getHandle(id), nullptr) << id;
}

// Labels of the form "MSG#235" are replaced in the list itself by the catalogue text, while other
// texts stay as they are. The default item is shown first, and a click stores its index in the
// list.
TEST(OptionMenu, ChoicesAreTranslatedInTheListAndShowTheDefault) {
  ListNode list = {};
  list.count = 3;
  list.defaultItem = 1;
  // Three different positions are used: current starts at 0, the default is 1 and the click below
  // picks 2. Mixing them up cannot go unnoticed.
  list.current = 0;
  // The array and its labels are allocated separately because the builder exchanges labels in
  // place. The test frees whatever labels the list holds at the end, then the array.
  list.items = static_cast<ListStruct *>(Malloc(3 * sizeof(ListStruct)));
  list.items[0].label = dupstr("MSG#235");
  list.items[1].label = dupstr("plain text");
  list.items[2].label = dupstr("MSG#259");
  Widget form = widgetkit::board();
  Arg args[1];
  XtSetArg(args[0], XmNleftAttachment, XmATTACH_FORM);
  Widget option = buildOptionMenu(form, &list, args, 1);
  EXPECT_STREQ(XtName(option), "optionMenu");
  EXPECT_TRUE(XtIsManaged(option));
  unsigned char left = 0;
  XtVaGetValues(option, XmNleftAttachment, &left, nullptr);
  EXPECT_EQ(left, XmATTACH_FORM);
  EXPECT_EQ(labelText(option), " ");
  EXPECT_STREQ(list.items[0].label, "Clear Message Window");
  EXPECT_STREQ(list.items[1].label, "plain text");
  EXPECT_STREQ(list.items[2].label, "Edit");
  Widget pulldown = subMenuOf(option);
  ASSERT_NE(pulldown, nullptr);
  EXPECT_STREQ(XtName(pulldown), "optionMenu");
  const std::vector<Widget> choices = childrenOf(pulldown);
  ASSERT_EQ(choices.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The choices have no names; each one carries its index in the list as user data instead.
    EXPECT_STREQ(XtName(choices[static_cast<size_t>(i)]), "") << i;
    EXPECT_EQ(labelText(choices[static_cast<size_t>(i)]), list.items[i].label) << i;
    EXPECT_EQ(userDataOf(choices[static_cast<size_t>(i)]), i) << i;
  }
  Widget shown = nullptr;
  XtVaGetValues(option, XmNmenuHistory, &shown, nullptr);
  EXPECT_EQ(shown, choices[1]);
  // The callback is given the same structure that a real activation passes, with its reason filled
  // in.
  XmPushButtonCallbackStruct click = {};
  click.reason = XmCR_ACTIVATE;
  XtCallCallbacks(choices[2], XmNactivateCallback, &click);
  EXPECT_EQ(list.current, 2);
  for (int i = 0; i < 3; ++i) Free(list.items[i].label);
  Free(list.items);
}

// Who runs the sensitivity cases.
enum class User { Root, Member, Outsider };
// Carries the wanted user into the second run of this binary, where the uid alone cannot tell a
// member from an outsider.
constexpr const char *kUserVariable = "QUORLIN_MENU_USER";
// In the order of User, because runAs() uses the enumerator's value as the index.
constexpr const char *kUserNames[] = {"root", "member", "outsider"};

// How the companion programs' files stand in the bin directory.
enum FileState { kPresent = 0, kAbsent = 1, kDangling = 2 };
constexpr const char *kPrograms[] = {"ztkprt", "qn_action", "qn_pnp", "qn_nps"};

// Brings the four programs into one state, whatever state came before. Removing comes first
// because creating a symbolic link fails on an existing path; remove() deletes a link itself, not
// its target, and accepts a missing file.
void placePrograms(FileState state) {
  const testsupport::TempRoot &root = xstart::environment().root();
  fs::create_directories(root.path("/usr/quorlin/bin"));
  for (const char *program : kPrograms) {
    const std::string path = root.path("/usr/quorlin/bin/") + program;
    fs::remove(path);
    if (state == kPresent) root.write("/usr/quorlin/bin/" + std::string(program), "#!/bin/sh\n");
    if (state == kDangling) fs::create_symlink(root.path("/nowhere/") + program, path);
  }
}

// Per user, the sensitivity with the programs present, absent and dangling
// ("1" sensitive, "0" insensitive).
struct Expected {
  // Both prefixes are four characters long, so the path of names starts at position 4.
  const char *entry;  // "bar:" or "row:" and the path of names
  const char *root;
  const char *member;
  const char *outsider;
};

// The digit's position is the FileState value. "101" means sensitive with the file present,
// insensitive without it and sensitive again with a dangling link, so the link's own existence is
// enough. "Manage.QNpnp" is the one entry here that a member is refused but root is not.
const Expected kSensitivity[] = {
    {"bar:File", "111", "111", "111"},
    {"bar:Change", "111", "111", "000"},
    {"bar:Reset", "111", "111", "000"},
    {"bar:Manage", "111", "111", "111"},
    {"bar:Edit.AddPrinter", "111", "111", "111"},
    {"bar:Edit.ViewRefresh", "111", "111", "111"},
    {"bar:Edit.ChangePrinterName", "111", "111", "000"},
    {"bar:Edit.ChangeAdapterComm", "111", "111", "000"},
    {"bar:Edit.RemovePrinter", "111", "111", "000"},
    {"bar:Edit.PrinterSearch", "111", "111", "111"},
    {"bar:View.ViewPrinter", "111", "111", "111"},
    {"bar:View.ViewPrinterGraph", "111", "111", "111"},
    {"bar:View.ViewPrinterBrowser", "111", "111", "111"},
    {"bar:Change.ChangePrinter", "111", "111", "000"},
    {"bar:Change.UnlockPanel", "111", "111", "000"},
    {"bar:Reset.ResetAdapters", "111", "111", "000"},
    {"bar:Manage.Queue", "101", "101", "000"},
    {"bar:Manage.Resource", "111", "111", "111"},
    {"bar:Manage.PrinterSetup", "111", "111", "000"},
    {"bar:Manage.QNaction", "101", "101", "000"},
    {"bar:Manage.QNpnp", "101", "000", "000"},
    {"bar:Manage.QNnetscout", "101", "101", "000"},
    {"bar:MBHelp.About", "111", "111", "111"},
    {"row:Edit", "111", "111", "111"},
    {"row:Lock", "111", "111", "000"},
    {"row:Reset", "111", "111", "000"},
    {"row:Edit.ViewRefresh", "111", "111", "111"},
    {"row:Edit.ChangePrinterName", "111", "111", "000"},
    {"row:Edit.RemovePrinter", "111", "111", "000"},
    {"row:Lock.LockPanel", "111", "111", "000"},
    {"row:Graphic.ViewPrinterGraph", "111", "111", "111"},
    {"row:Manage.Resource", "111", "111", "111"},
    {"row:Manage.PrinterSetup", "111", "111", "000"},
    {"row:Manage.ExtendedStatus", "111", "111", "111"},
};

void checkSensitivity(User user) {
  if (user == User::Member) {
    // The tool's program file in the user's own group makes the user
    // privileged.
    xstart::environment().root().write("/usr/quorlin/bin/quorlin", "#!/bin/sh\n");
  }
  const char *states[] = {"present", "absent", "dangling"};
  for (FileState state : {kPresent, kAbsent, kDangling}) {
    placePrograms(state);
    // The menus are built anew for each state, after the files have been placed, so each round
    // shows the sensitivity set at building time.
    Widget form = widgetkit::board();
    Widget bar = buildMenuBar(form, quorlinMenuBar);
    Widget row = buildPopupMenu(form, printerPopupMenu);
    for (const Expected &e : kSensitivity) {
      const std::string entry = e.entry;
      Widget widget = entryAt(entry.starts_with("bar:") ? bar : row, entry.substr(4));
      ASSERT_NE(widget, nullptr) << entry;
      // Reads the widget's own setting. XtIsSensitive() would also take in its ancestors and could
      // blame an item for a greyed parent.
      Boolean sensitive = False;
      XtVaGetValues(widget, XmNsensitive, &sensitive, nullptr);
      const char *column = user == User::Root     ? e.root
                           : user == User::Member ? e.member
                                                  : e.outsider;
      // The state doubles as the index into the three-digit column, so the enumerators must stay
      // 0, 1 and 2 in the order of the loop.
      EXPECT_EQ(sensitive ? '1' : '0', column[state])
          << entry << " with the programs " << states[state];
    }
  }
}

// As root the cases run here; for the others this binary runs the same case
// again as the unprivileged user nobody.
void runAs(User user) {
  // Started as root, the root case is checked at once and the other two start the binary again. In
  // that second run the uid is no longer 0 and the variable names the case, so the check runs
  // there.
  const char *name = kUserNames[static_cast<int>(user)];
  if (user == User::Root || getuid() != 0) {
    if (user == User::Root && getuid() != 0) GTEST_SKIP() << "needs root";
    const char *asked = getenv(kUserVariable);
    // An ordinary user who starts the tests directly has no variable set. The case is skipped,
    // since nothing then says which group membership to expect.
    if (user != User::Root && (!asked || std::string(asked) != name)) GTEST_SKIP() << "needs root";
    checkSensitivity(user);
    return;
  }
  testsupport::rerun_as_nobody(std::string(kUserVariable) + "=" + name);
}

// Each user is a test of its own, so that one can be skipped or run again as nobody without the
// others.
TEST(MenuSensitivity, AsRoot) { runAs(User::Root); }
TEST(MenuSensitivity, AsAMemberOfTheToolsGroup) { runAs(User::Member); }
TEST(MenuSensitivity, AsAnOrdinaryUser) { runAs(User::Outsider); }

}  // namespace
