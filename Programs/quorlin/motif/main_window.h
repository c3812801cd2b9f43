// The one main window of the Motif client and what the other windows need
// of it: its widgets, the character metrics of its fonts, its three colours,
// the front-panel type and the application context. Every handle is null and
// every value 0 until the window's set-up stores it. setupMotifWindow,
// startMotifWindow and cleanUpMotifDisplay are the core's Motif services
// (core/motif_services.h).
#pragma once

#include <X11/Intrinsic.h>

// The main window's shell, "shellWindow".
extern Widget shellWindow;

unsigned short getLabelBaseline();
void setLabelBaseline(unsigned short baseline);
// The extent of "W" in the title label's font.
unsigned short getCharacterHeight();
unsigned short getCharacterWidth();
void setCharacterHeightAndWidth(unsigned short height, unsigned short width);
int getTextBaseline();
void setTextBaseline(int baseline);
XtAppContext getAppContext();
void setAppContext(XtAppContext context);

// "ScrolledWindow": the work area's and the status rows' parent.
Widget getScrolledWindowHandle();
void setScrolledWindowHandle(Widget widget);
Widget getActionBarHandle();
void setActionBarHandle(Widget widget);
Widget getTitleBarHandle();
void setTitleBarHandle(Widget widget);
// The tools' action-bar buttons; null under the client's own name.
Widget getAcceptHandle();
void setAcceptHandle(Widget widget);
Widget getSetEntriesHandle();
void setSetEntriesHandle(Widget widget);
Widget getDoneHandle();
void setDoneHandle(Widget widget);
Widget getCancelHandle();
void setCancelHandle(Widget widget);
Widget getNextHandle();
void setNextHandle(Widget widget);
Widget getPreviousHandle();
void setPreviousHandle(Widget widget);

Pixel getFgColor();
void setFgColor(Pixel pixel);
Pixel getBgColor();
void setBgColor(Pixel pixel);
Pixel getErrorColor();
void setErrorColor(Pixel pixel);

// The extent of " " in the "FrontPanel" font.
int getFPCharHeight();
void setFPCharHeight(int height);
int getFPCharWidth();
void setFPCharWidth(int width);
// 1 under the client's own name (the operator panel in its text form), else
// 0.
unsigned char getFrontPanelType();
void setFrontPanelType(unsigned char type);

// Forgets the action-bar buttons; the X start-up calls it before the toolkit
// starts.
void initActionBar();
// The foreground and background of actionBar, and the error colour: the
// foreground a form named "Error" gets from the resources.
void initAppColors(Widget actionBar);
// Fill the action bar: the logo and the form buttons (a tool), or the logo
// alone (the client under its own name).
void setupXZtkprtActionBar();
void setupXQuorlinActionBar();
// Replaces the title label's text.
void setTitleBarText(const char *text);
// Gives shell an icon: the picture as the background of its icon window,
// which is made when it has none, or as its icon picture when no window can
// be made for it.
void SetIconPixmap(Widget shell, Pixmap picture);
// The About dialog "aboutDialog", made once under parent with the core's
// about text: shown, modeless, when show is not 0; else made ready, hidden.
void showAboutDialog(Widget parent, int show);
