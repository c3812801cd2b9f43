/*
 * Builds the client's main window and runs its event loop. setupMotifWindow makes a shell with two
 * stacked panes: a form holding menu bar, title, work area and action bar, and a message text
 * below it. The order of the build matters, because the form's parts attach to one another and the
 * action bar takes its height from font metrics measured on the title. Handles, metrics and
 * colours go into the registry that main_window.h declares. startMotifWindow relies on the
 * application context stored there, so it must come after the set-up.
 */
#include "Programs/quorlin/motif/main_window.h"

#include <X11/Shell.h>
#include <X11/xpm.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PanedW.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/fullgui_callbacks.h"
#include "Programs/quorlin/motif/menu_builders.h"
#include "Programs/quorlin/motif/menu_tables.h"
#include "Programs/quorlin/motif/server_poll.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/x_errors.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztdialogs.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"

namespace {

// Xpm measures closeness on the 0 to 65535 scale of X colour components: when an icon colour
// cannot be allocated, one within 40000 of it may stand in.
constexpr int kIconCloseness = 40000;
constexpr int kMessageRows = 4;
// Multiplied by the label baseline: a baseline of 12 gives an action bar 3 * 12 = 36 pixels high.
constexpr int kActionBarLines = 3;

// The text whose extent gives the character metrics.
constexpr const char *kMeasuredText = "W";

struct Extent {
  Dimension width = 0;
  Dimension height = 0;
  Dimension baseline = 0;
};

// Without a font list all three values stay 0, so callers must cope with zero metrics. The label
// lends only its fonts; its own text is left alone.
Extent measure(Widget label, const char *text) {
  XmFontList fonts = nullptr;
  XtVaGetValues(label, XmNfontList, &fonts, nullptr);
  Extent extent;
  if (!fonts) return extent;
  XmString string = xztCreateString(text);
  XmStringExtent(fonts, string, &extent.width, &extent.height);
  extent.baseline = XmStringBaseline(fonts, string);
  XmStringFree(string);
  return extent;
}

void shellDestroyed(Widget, XtPointer, XtPointer) { cleanUpAndExit(0); }

// The icon picture of base name, with its transparent colour in the
// shell's background; 0 when the file cannot be read.
Pixmap readIcon(Widget shell, const char *name) {
  Pixel background = 0;
  XtVaGetValues(shell, XmNbackground, &background, nullptr);
  const std::string path = std::string(GenGuiGetIconDir()) + "/" + name + ".xpm";
  // A null symbol name makes Xpm match on the colour value, so pixels of colour "none" are painted
  // with the shell's background.
  XpmColorSymbol none = {nullptr, const_cast<char *>("none"), background};
  XpmAttributes attributes = {};
  attributes.valuemask = XpmColorSymbols | XpmCloseness;
  attributes.colorsymbols = &none;
  attributes.numsymbols = 1;
  attributes.closeness = kIconCloseness;
  Pixmap picture = 0;
  Pixmap mask = 0;
  Display *display = XtDisplay(shell);
  if (XpmReadFileToPixmap(display, RootWindowOfScreen(XtScreen(shell)), path.c_str(), &picture,
                          &mask, &attributes) != XpmSuccess) {
    return 0;
  }
  // The transparent pixels are already painted, so the mask has no further use; it is 0 when the
  // picture has none.
  if (mask) XFreePixmap(display, mask);
  XpmFreeAttributes(&attributes);
  return picture;
}

// The popup travels to popupMenu as client data, because buildPopupMenu returns it unmanaged and
// leaves the posting to a button handler.
Widget makeMessageWindow(Widget paned) {
  setupTextHandles();
  Widget window =
      createXText(paned, "ErrorWindow", 1, 1, kMessageRows, 0, nullptr, nullptr, nullptr, 0);
  // The pane is the scrolled window around the text.
  XtVaSetValues(XtParent(window), XmNskipAdjust, True, nullptr);
  Widget popup = buildPopupMenu(window, messagePopupMenu);
  XtAddEventHandler(window, ButtonPressMask, False, popupMenu, popup);
  return window;
}

Widget makeTitle(Widget formPane, Widget menuBar, bool ownName) {
  Arg args[6];
  Cardinal n = 0;
  // XtSetArg is a macro that evaluates its first argument twice, so ++n has to stay outside it.
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET), ++n;
  XtSetArg(args[n], XmNtopWidget, menuBar), ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM), ++n;
  XtSetArg(args[n], XmNshadowThickness, 0), ++n;
  Widget title =
      createXLabel(formPane, kMeasuredText, 0, ownName ? kAlignBeginning : kAlignCentre, args, n);
  setTitleBarHandle(title);
  return title;
}

void measureFonts(Widget formPane, Widget title, Widget messageWindow) {
  const Extent w = measure(title, kMeasuredText);
  setCharacterHeightAndWidth(w.height, w.width);
  setLabelBaseline(w.baseline);
  setTextBaseline(XmTextGetBaseline(messageWindow));
  initPixmapArray(title, w.height);

  // This label is never managed and so never seen. Its name lets the resources give it a font of
  // its own, in which one blank is measured before it goes.
  Widget probe = XmCreateLabel(formPane, const_cast<char *>("FrontPanel"), nullptr, 0);
  XmString blank = xztCreateString(" ");
  XtVaSetValues(probe, XmNlabelString, blank, nullptr);
  XmStringFree(blank);
  const Extent space = measure(probe, " ");
  setFPCharWidth(space.width);
  setFPCharHeight(space.height);
  XtDestroyWidget(probe);
  if (noCache()) {
    std::printf("Character height: %d\n", getCharacterHeight());
    std::printf("Character width: %d\n", getCharacterWidth());
  }
}

Widget makeActionBar(Widget formPane, bool ownName) {
  // XmRESIZE_NONE stops the form from growing or shrinking to fit its buttons, so the computed
  // height holds. The product is an int, hence the cast to the type of XmNheight.
  Widget bar = XtVaCreateManagedWidget(
      "actionBar", xmFormWidgetClass, formPane, XmNbottomAttachment, XmATTACH_FORM,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNheight,
      static_cast<Dimension>(kActionBarLines * getLabelBaseline()), XmNresizable, False,
      XmNresizePolicy, XmRESIZE_NONE, XmNshadowThickness, 0, nullptr);
  // The fill functions take no widget argument, so the bar is put in the registry before they run.
  setActionBarHandle(bar);
  if (ownName) {
    setupXQuorlinActionBar();
  } else {
    setupXZtkprtActionBar();
  }
  initAppColors(bar);
  return bar;
}

// Title and action bar must exist already, as the scrolled window attaches to both and takes the
// height left between them.
void makeWorkArea(Widget formPane, Widget title, Widget actionBar) {
  Widget scrolled = XtVaCreateManagedWidget(
      "ScrolledWindow", xmScrolledWindowWidgetClass, formPane, XmNscrollingPolicy, XmAUTOMATIC,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, actionBar, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, title, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, nullptr);
  setScrolledWindowHandle(scrolled);
  setWorkAreaHandle(nullptr);
}

}  // namespace

void setupMotifWindow(int, char **) {
  // This one test picks title, icon, menu table, action bar and front-panel type, so the choices
  // always agree.
  const bool ownName = getRealName() == TOOL_QUORLIN;
  const char *title = ownName ? "Quorlin" : "Ztkprt";
  const char *iconName = ownName ? "qn2" : "ztkprt_icon";
  if (ownName) {
    std::snprintf(QuorlinResourceName, sizeof QuorlinResourceName, "%s", kApplicationClass);
    setFrontPanelType(1);
  }
  Screen *screen = XtScreen(topLevel);
  // topLevel gets the screen's size and an iconic start; the window the user works in is the
  // separate shell popped up below.
  XtVaSetValues(topLevel, XmNx, 0, XmNy, 0, XmNwidth, WidthOfScreen(screen), XmNheight,
                HeightOfScreen(screen), XmNiconic, True, nullptr);
  setAppContext(app_context);

  shellWindow = XtVaCreatePopupShell("shellWindow", topLevelShellWidgetClass, topLevel, XmNtitle,
                                     title, XmNiconName, title, nullptr);
  XtAddCallback(shellWindow, XmNdestroyCallback, shellDestroyed, nullptr);
  if (Pixmap icon = readIcon(shellWindow, iconName)) SetIconPixmap(shellWindow, icon);

  Widget paned =
      XtVaCreateManagedWidget("panedWindow", xmPanedWindowWidgetClass, shellWindow, nullptr);
  // Destroying the shell destroys this pane too, and Xt calls a child's destroy callbacks before
  // its parent's, so exitProgCallback comes ahead of shellDestroyed.
  XtAddCallback(paned, XmNdestroyCallback, exitProgCallback, nullptr);
  // Panes stack in creation order, so the form sits above the messages. With XmNskipAdjust False
  // here and True there, a change in window height goes to the form.
  Widget formPane =
      XtVaCreateManagedWidget("formPane", xmFormWidgetClass, paned, XmNskipAdjust, False, nullptr);
  Widget messageWindow = makeMessageWindow(paned);

  Widget menuBar = buildMenuBar(formPane, ownName ? quorlinMenuBar : ztkprtMenuBar);
  XtManageChild(menuBar);
  Widget titleLabel = makeTitle(formPane, menuBar, ownName);
  // Must precede makeActionBar: with the baseline still 0 the bar would be 3 * 0 = 0 pixels high.
  measureFonts(formPane, titleLabel, messageWindow);
  Widget actionBar = makeActionBar(formPane, ownName);
  makeWorkArea(formPane, titleLabel, actionBar);

  XtManageChild(shellWindow);
  XtPopup(shellWindow, XtGrabNone);
  if (ownName) {
    setupQuor();
    WatchCursor(1, shellWindow);
  }
  initCallbackArray();
  if (!QNprint) showAboutDialog(shellWindow, 0);
}

void startMotifWindow() {
  // Under the client's own name the lines below are reached only once quorlinMainLoop returns; a
  // tool goes straight to them.
  if (getRealName() == TOOL_QUORLIN) quorlinMainLoop();
  XSetErrorHandler(XWinError);
  XtAppSetErrorHandler(getAppContext(), XtWinError);
  XtAppSetWarningHandler(getAppContext(), XtWinWarning);
  XtAppMainLoop(getAppContext());
}

void cleanUpMotifDisplay() {}

void setTitleBarText(const char *text) {
  // The handle is null until makeTitle has run, and an earlier call changes nothing.
  Widget title = getTitleBarHandle();
  if (!title) return;
  XmString string = xztCreateString(text);
  XztLabelSetXmString(title, string);
  XmStringFree(string);
}

void initAppColors(Widget actionBar) {
  Pixel foreground = 0;
  Pixel background = 0;
  XtVaGetValues(actionBar, XmNforeground, &foreground, XmNbackground, &background, nullptr);
  // The form is never managed, so it does not show; it lives just long enough for its foreground
  // to be read.
  Widget probe = XmCreateForm(actionBar, const_cast<char *>("Error"), nullptr, 0);
  Pixel error = 0;
  XtVaGetValues(probe, XmNforeground, &error, nullptr);
  XtDestroyWidget(probe);
  setFgColor(foreground);
  setBgColor(background);
  setErrorColor(error);
}
