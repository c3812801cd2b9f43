// The client's text fields: the entry fields of string and number nodes,
// which filter every edit against the node's rules, check the whole value
// when the field loses the focus and mark a value in error beside the field,
// and the message window of the main window. Also the handles of the message
// window, of the field holding the primary selection and of the field last
// made or clicked.
#pragma once

#include <X11/Intrinsic.h>

struct StringNode;
struct NumberNode;

// The field kinds a text widget carries as its user data.
constexpr int kStringField = 5;
constexpr int kNumberField = 6;

// A managed text named name. With a node (at most one of stringNode and
// numberNode) it sits in a wrapper row-column made in parent with args,
// after a marker label "X", and filters and validates its edits; a string
// node with a character mask of 0 is shown read-only. Without a node it is
// made in parent with args, read-only. Multi-line when scrolled or rows > 1;
// a field wider than 25 columns scrolls. isMessageWindow makes it the
// message window; a second one is refused with a line in the first, which is
// returned instead.
Widget createXText(Widget parent, const char *name, int scrolled, int isMessageWindow, int rows,
                   int columns, StringNode *stringNode, NumberNode *numberNode, ArgList args,
                   Cardinal argCount);

// Modify-verify callback of an entry field (client data: its node).
void verifyText(Widget field, XtPointer node, XtPointer verifyData);
// Losing-focus callback of an entry field (client data: its node); also run
// once when the field is made.
void validationCallback(Widget field, XtPointer node, XtPointer callData);
// Button-press handler: button 1 makes the field the current text field.
void selectCallback(Widget field, XtPointer clientData, XEvent *event, Boolean *more);
void gainPrimaryCallback(Widget field, XtPointer clientData, XtPointer callData);
void loosePrimaryCallback(Widget field, XtPointer clientData, XtPointer callData);

// Empties the message window.
void clearErrorWindow();
// Forgets the message window and the current fields.
void setupTextHandles();
// The message window, or null.
Widget getErrorWidgetHandle();
Widget getCurrentSelectionHandle();
Widget getCurrentTextHandle();
void setCurrentTextHandle(Widget field);
void setCurrentSelectionHandle(Widget field);
// 1 while a field's text changed since its last validation.
void setNewText(int flag);
int getNewText();
// 1 while the program itself replaces a field's text: no length checks.
void setIgnoreLastPosition(int flag);
int getIgnoreLastPosition();
