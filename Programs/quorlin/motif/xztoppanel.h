// The operator panel of a network printer drawn from its type's panel
// definition: a window of its own opened from the printer's status row, in
// the text form (screens, LEDs and keys on a grid of character cells), and
// the board the graphic view shows in its panel area in the picture form
// (the elements at pixel positions over the type's panel picture). Both
// boards show the latest contents the server sent, with blinking characters
// and LEDs, and a key click sends a press-button request. Also the colour
// look-ups and the child search the graphic view uses.
//
// The core's entries (xShowOpPanel, xChangeOpPanel, xOpPanelSetSensitive,
// CBdestroyOpPanel) are declared with its other Motif services in
// core/motif_services.h.
#pragma once

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

struct PrinterHost;
struct PrinterOpPanel;
struct PanelScreen;
struct PanelLed;
struct PanelButton;
struct PanelSound;
struct ScreenLabel;
struct LedLight;

// The size of the graphic view's panel area, in which its board is centred.
constexpr int kPanelAreaWidth = 405;
constexpr int kPanelAreaHeight = 280;

// The board of a new, unmapped panel window titled "<name>-<port>", or null
// after message 773 when the printer's type has no panel definition. The
// caller keeps the board in the panel record and pops its shell up.
Widget xCreateOpPanel(PrinterHost *printer);
// A new board in parent, or null without a panel record or definition. The
// text form (textForm 1) is the window's; the picture form (0) is the graphic
// view's, which passes x, y >= 0 to have the board centred in its panel area.
Widget xBuildOpPanel(Widget parent, PrinterHost *printer, int textForm, int x, int y);

// The elements of a board, one per definition entry.
void xCreateScreenWidget(Widget board, int textForm, PrinterHost *printer, PanelScreen *screen);
void xCreateLEDWidget(Widget board, int textForm, PrinterHost *printer, PanelLed *led);
void xCreateButtonWidget(Widget board, int textForm, PrinterHost *printer, PanelButton *button);
// Sounds are not played: message 778, once per sound and board.
void xCreateSoundWidget(Widget board, int textForm, PrinterHost *printer, PanelSound *sound);

// Drawing one screen or LED into both boards.
void xShowScreen(PrinterOpPanel *panel, ScreenLabel *screen);
// Replaces the record's compound strings by those of text and attributes
// (rows x columns of each) and returns a new copy of the normal one, which
// the caller frees.
XmString xScreenString(const char *text, const int *attributes, ScreenLabel *screen);
void xShowLed(PrinterOpPanel *panel, LedLight *led);
void xSetLed(Widget toggle, int attribute, LedLight *led);

// Key and LED callbacks. A key's client data is its key code, its user data
// the printer's number; an LED puts back the state a click changed.
void CBbuttonPressed(Widget key, XtPointer code, XtPointer callData);
void CBledPressed(Widget toggle, XtPointer clientData, XtPointer callData);

// The blink timer of the printer: started when something blinks and none
// runs, removed when nothing blinks or no board shows the panel any more. It
// names its printer by number, so it never runs on a removed one.
void addBlinkTimeOut(PrinterHost *printer);
// One blink: the blinking screens and LEDs of both boards switch phase.
void blinkPanel(PrinterHost *printer);

// The record of the node "SCREEN<i>" or "LED<i>" of the printer, or null.
ScreenLabel *findScreenLabel(PrinterHost *printer, int i);
LedLight *findLedLight(PrinterHost *printer, int i);

// The first widget whose user data is key, depth first from widget (a
// cascade button's sub-menu is searched instead of its children); null when
// none is.
Widget xFindChild(Widget widget, XtPointer key);

// 1 when the named colour was allocated into colour, 0 when it fell back to
// black (or black itself could not be had: message 772). Without a name the
// intensities colour holds are allocated.
int xGetColor(const char *name, XColor *colour);
// The pixel of the named colour, black's when it cannot be allocated.
Pixel xGetColorPixel(const char *name);
