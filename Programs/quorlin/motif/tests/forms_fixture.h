// Helpers of the form tests on the main window's private X server: node
// trees built by hand (owned by the fixture), the work area read back, the
// action-bar buttons' state.
#pragma once

#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

struct MenuNode;
struct ListNode;
struct NodePtr;

namespace forms {

// 1 when the binary runs under the client's own name.
bool ownName();

// Processes what is pending.
void pump();

// A menu titled title with a child per type code, in order: "m" menu,
// "l" list, "s" string, "n" number, "t" static, "f" function. Freed by
// freeMenu.
MenuNode *menu(const char *title, const std::vector<std::string> &children);
void freeMenu(MenuNode *menu);
// A menu of count empty children, to fill with addMenuNode.
MenuNode *emptyMenu(const char *title, const char *prompt, int count);
// A list of count empty items, to fill with addListItem.
ListNode *list(const char *title, int count);

// The work area's managed children, in order.
std::vector<Widget> children(Widget parent);
// The label strings of the labels and buttons among them.
std::vector<std::string> texts(Widget parent);
// The widget named name among the scrolled window's popups (dialogs), or
// every one of them.
std::vector<Widget> dialogs(const char *name);
// The message text of a message box (the string keeps no final line feed).
std::string messageOf(Widget box);
std::string labelOf(Widget widget);

// A button is shown when managed, mapped when managed and sensitive.
bool shown(Widget button);
bool mapped(Widget button);

// Resets the form engine, the count of values in error and the action bar.
void resetForms();

// Every case starts on an empty message window and a reset form engine, and
// ends with its work area destroyed (before the nodes it shows are freed).
class FormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
};

}  // namespace forms
