// The main window's registry: plain values, set once at start-up.
#include "Programs/quorlin/motif/main_window.h"

// Declared extern in the header and so kept outside the unnamed namespace; the other values can be
// reached only through their accessors.
Widget shellWindow = nullptr;

namespace {

// In pixels, from the top of the measured "W" down to its baseline.
unsigned short labelBaseline = 0;
unsigned short characterHeight = 0;
unsigned short characterWidth = 0;
// An int, as XmTextGetBaseline returns it; it belongs to the message window's font, which may
// differ from the title's.
int textBaseline = 0;
// Null until setupMotifWindow copies app_context here; startMotifWindow needs it for the Xt
// handlers and the main loop.
XtAppContext appContext = nullptr;
Widget scrolledWindow = nullptr;
Widget actionBar = nullptr;
Widget titleBar = nullptr;
Widget acceptButton = nullptr;
Widget setEntriesButton = nullptr;
Widget doneButton = nullptr;
Widget cancelButton = nullptr;
Widget nextButton = nullptr;
Widget previousButton = nullptr;
// 0 can also be a real pixel value, so it does not prove that a colour is unset. initAppColors
// fills all three together.
Pixel foreground = 0;
Pixel background = 0;
Pixel errorColour = 0;
// Kept apart from the character metrics above because the "FrontPanel" label may have another
// font.
int fpCharHeight = 0;
int fpCharWidth = 0;
// setupMotifWindow raises this to 1 for TOOL_QUORLIN and otherwise leaves it alone.
unsigned char frontPanelType = 0;

}  // namespace

unsigned short getLabelBaseline() { return labelBaseline; }
void setLabelBaseline(unsigned short baseline) { labelBaseline = baseline; }
unsigned short getCharacterHeight() { return characterHeight; }
unsigned short getCharacterWidth() { return characterWidth; }
// Height comes first. Both parameters have the same type, so swapped arguments would compile
// without complaint.
void setCharacterHeightAndWidth(unsigned short height, unsigned short width) {
  characterHeight = height;
  characterWidth = width;
}
int getTextBaseline() { return textBaseline; }
void setTextBaseline(int baseline) { textBaseline = baseline; }
XtAppContext getAppContext() { return appContext; }
void setAppContext(XtAppContext context) { appContext = context; }

Widget getScrolledWindowHandle() { return scrolledWindow; }
void setScrolledWindowHandle(Widget widget) { scrolledWindow = widget; }
Widget getActionBarHandle() { return actionBar; }
void setActionBarHandle(Widget widget) { actionBar = widget; }
// setTitleBarText takes a null result as the sign that there is no label to change yet.
Widget getTitleBarHandle() { return titleBar; }
void setTitleBarHandle(Widget widget) { titleBar = widget; }
Widget getAcceptHandle() { return acceptButton; }
void setAcceptHandle(Widget widget) { acceptButton = widget; }
Widget getSetEntriesHandle() { return setEntriesButton; }
void setSetEntriesHandle(Widget widget) { setEntriesButton = widget; }
Widget getDoneHandle() { return doneButton; }
void setDoneHandle(Widget widget) { doneButton = widget; }
Widget getCancelHandle() { return cancelButton; }
void setCancelHandle(Widget widget) { cancelButton = widget; }
Widget getNextHandle() { return nextButton; }
void setNextHandle(Widget widget) { nextButton = widget; }
Widget getPreviousHandle() { return previousButton; }
void setPreviousHandle(Widget widget) { previousButton = widget; }

Pixel getFgColor() { return foreground; }
void setFgColor(Pixel pixel) { foreground = pixel; }
Pixel getBgColor() { return background; }
void setBgColor(Pixel pixel) { background = pixel; }
Pixel getErrorColor() { return errorColour; }
void setErrorColor(Pixel pixel) { errorColour = pixel; }

int getFPCharHeight() { return fpCharHeight; }
void setFPCharHeight(int height) { fpCharHeight = height; }
int getFPCharWidth() { return fpCharWidth; }
void setFPCharWidth(int width) { fpCharWidth = width; }
unsigned char getFrontPanelType() { return frontPanelType; }
void setFrontPanelType(unsigned char type) { frontPanelType = type; }

void initActionBar() {
  acceptButton = nullptr;
  cancelButton = nullptr;
  doneButton = nullptr;
  nextButton = nullptr;
  previousButton = nullptr;
}
