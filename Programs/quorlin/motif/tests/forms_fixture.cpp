/*
 * Builds node trees for the form tests and reads the resulting widgets back as plain strings and
 * vectors. A test makes a tree with menu or list, hands it to the form builder, pumps the pending
 * events and then inspects the work area or the popups. The form engine's state is global to the
 * process, so FormTest resets it before and after a test, while the main window is built once and
 * shared. Trees stay with the caller and may be freed only after FormTest::TearDown has destroyed
 * the widgets showing them.
 */
#include "Programs/quorlin/motif/tests/forms_fixture.h"

#include <X11/IntrinsicP.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>

#include <cstring>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztdialogs.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "tests/support/x_client.h"

namespace forms {

// The macro is wrapped in a string so that the text is compared and not the addresses of two
// literals.
bool ownName() { return std::string(MAIN_WINDOW_PROGRAM) == "quorlin"; }

void pump() { testsupport::pump_pending(app_context, XtDisplay(topLevel)); }

MenuNode *emptyMenu(const char *title, const char *prompt, int count) {
  MenuNode *made = create_menu_node(title, "TAG", prompt, "", "", count, nullptr);
  // Clears the slots so that a child not yet filled in has null pointers instead of whatever the
  // allocation held.
  std::memset(made->children, 0, sizeof(NodePtr) * static_cast<size_t>(count));
  return made;
}

ListNode *list(const char *title, int count) {
  // An empty list is created with room for one cleared item and its count is then set to zero, so
  // items still points at usable memory.
  if (count == 0) {
    ListNode *empty = createListNode(title, "Choose", "LIST", "", 0, 1);
    std::memset(empty->items, 0, sizeof(ListStruct));
    empty->count = 0;
    return empty;
  }
  ListNode *made = createListNode(title, "Choose", "LIST", "", 0, count);
  std::memset(made->items, 0, sizeof(ListStruct) * static_cast<size_t>(count));
  return made;
}

// The position in kinds gives both the slot and the name: {"n", "m"} makes c0 a number and c1 a
// sub-menu. An "m" calls this function again for a menu with one static row, so the nesting ends
// there. An unknown code still uses up its position and leaves a cleared slot.
MenuNode *menu(const char *title, const std::vector<std::string> &kinds) {
  MenuNode *made = emptyMenu(title, "Prompt", static_cast<int>(kinds.size()));
  int i = 0;
  for (const std::string &kind : kinds) {
    const std::string name = "c" + std::to_string(i);
    if (kind == "m") {
      MenuNode *sub = menu("Sub", {"t"});
      replaceString(&sub->prompt, "Sub menu");
      addMenuNode(made, i, name.c_str(), NODE_MENU, sub);
    } else if (kind == "l") {
      ListNode *choice = list("Choice", 1);
      addListItem(choice, 0, "One", "the first", "1", "", "");
      addMenuNode(made, i, name.c_str(), NODE_LIST, choice);
    } else if (kind == "s") {
      addMenuNode(
          made, i, name.c_str(), NODE_STRING,
          createStringNode("T", "Name", "S", "", "", "x", VALID_LETTERS, "", "", 10, "", ""));
    } else if (kind == "n") {
      addMenuNode(made, i, name.c_str(), NODE_NUMBER,
                  createNumberNode("T", "Copies", "N", "", "", 1, 0, 1, 99, "", "", 0));
    } else if (kind == "t") {
      addMenuNode(made, i, name.c_str(), NODE_STATIC, create_static_node("Label", "ST", "value"));
    } else if (kind == "f") {
      addMenuNode(made, i, name.c_str(), NODE_FUNCTION,
                  createFunctionNode("Run it", "noop()", 0, 0, 0));
    }
    ++i;
  }
  return made;
}

void freeMenu(MenuNode *menu) { freeMenuNode(menu, 1); }

// Xt returns a pointer to the parent's own child array, so the widgets are copied out and the
// result stays usable when children change later. A null parent, such as an absent work area,
// gives an empty result.
std::vector<Widget> children(Widget parent) {
  std::vector<Widget> managed;
  if (!parent) return managed;
  WidgetList list = nullptr;
  Cardinal count = 0;
  XtVaGetValues(parent, XmNchildren, &list, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i) {
    if (XtIsManaged(list[i])) managed.push_back(list[i]);
  }
  return managed;
}

std::string labelOf(Widget widget) { return widgetkit::labelText(widget); }

std::vector<std::string> texts(Widget parent) {
  std::vector<std::string> all;
  for (Widget child : children(parent)) {
    // The test also accepts subclasses of the label, such as push buttons; text fields and
    // containers are left out.
    if (XmIsLabel(child)) all.push_back(labelOf(child));
  }
  return all;
}

// Popup shells are not among a widget's normal children, so the list is read from the core part,
// which needs the private Intrinsic header. The widgets returned are the boxes inside the shells.
std::vector<Widget> dialogs(const char *name) {
  std::vector<Widget> found;
  Widget scrolled = getScrolledWindowHandle();
  for (Cardinal i = 0; i < scrolled->core.num_popups; ++i) {
    Widget shell = scrolled->core.popup_list[i];
    // Xt destroys in two phases, so a closed shell can stay in the list for a while and must not
    // count as open.
    if (shell->core.being_destroyed) continue;
    for (Widget child : children(shell)) {
      if (std::string(XtName(child)) == name) found.push_back(child);
    }
  }
  return found;
}

std::string messageOf(Widget box) { return widgetkit::resourceText(box, XmNmessageString); }

// A button can be managed yet unmapped, which hides it while it keeps its place. Sensitivity is
// ignored here; shown adds it, so a visible but greyed button is mapped and not shown.
bool mapped(Widget button) {
  Boolean mappedWhenManaged = False;
  XtVaGetValues(button, XmNmappedWhenManaged, &mappedWhenManaged, nullptr);
  return XtIsManaged(button) && mappedWhenManaged;
}

bool shown(Widget button) { return mapped(button) && XtIsSensitive(button); }

void resetForms() {
  setToDisplayMode(DISPLAY_MOTIF);
  setTempDisplay(DISPLAY_MOTIF);
  initFormStacks();
  clearValueInError();
  setCurrentlyExecuting(0);
  setInChange(0);
  xHideAccept();
  xHideSetEntries();
  xHideDone();
  for (const char *name : {"ErrorD", "Question"}) {
    // The loop runs over a copied vector, so closing a dialog cannot disturb the iteration.
    for (Widget dialog : dialogs(name)) clearPopup(dialog, nullptr, nullptr);
  }
  unSetFatalErrors();
  pump();
}

void FormTest::SetUpTestSuite() {
  mainwindow::buildOnce();
  setLongMenuPause(0);
}

void FormTest::SetUp() {
  resetForms();
  // Clearing comes after the reset, so any text written during the reset is gone too.
  clearErrorWindow();
}

void FormTest::TearDown() {
  if (Widget area = getWorkAreaHandle()) XtDestroyWidget(area);
  resetForms();
}

}  // namespace forms
