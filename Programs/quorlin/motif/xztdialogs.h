// The form engine's dialogs: the question of a yes/no error node, the error
// dialog of an error node, and the waiting notice while a long menu is
// built. All are children of the main window's scrolled window, so they
// outlive the work area.
#pragma once

#include <X11/Intrinsic.h>

struct ErrorNode;

// Destroys widget (client data); the OK and Cancel callbacks of the dialogs
// use it.
void clearPopup(Widget widget, XtPointer clientData, XtPointer callData);
// Ends the client through the core's clean-up with status 0.
void exitProgCallback(Widget widget, XtPointer clientData, XtPointer callData);

// "Question": OK runs Accept (menu id 41); Cancel ends the client for a
// question of kind 3 (labelled "Exit ") and runs Cancel (45) otherwise.
void xShowQuestion(ErrorNode *error);
// "ErrorD" with OK alone. Under the client's own name only one is open at a
// time; an error that arrives meanwhile is dropped. Under a tool name every
// error opens its own.
void xShowFatalError(ErrorNode *error);
// "WorkingD" with message 431 and no buttons, opened once until
// clearXWaiting destroys it.
void displayXWaiting();
void clearXWaiting();
Widget getXWaitingHandle();

// 1 while an error dialog is open.
void setFatalErrors(int flag);
int getFatalErrors();
void unSetFatalErrors();
