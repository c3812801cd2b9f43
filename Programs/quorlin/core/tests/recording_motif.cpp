// A stand-in for the Motif services that records every call, for the
// dispatch tests of a build with the Motif front end.
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "protocol/qn_engine.h"

namespace {

// Motif calls go into the same list as the character front end's, so one takeCalls() shows both
// kinds in the order they happened. The names are typed by hand in each stub, so a renamed
// function needs its string changed too.
void record(const std::string &name) { testsupport::recordedCalls().push_back(name); }

}  // namespace

// The answer is a constant 1 and is not recorded, so code may ask as often as it likes without
// changing an expected sequence.
int haveMotifFrontEnd() { return 1; }

// Returns 1 and leaves both arguments as they were, so options in the argument list are still
// there afterwards.
int setupXClient(int *, char **) {
  record("setupXClient");
  return 1;
}
void forgetUserResources() { record("forgetUserResources"); }
void Popup_Splash_Screen() { record("Popup_Splash_Screen"); }
void Destroy_Splash_Screen() { record("Destroy_Splash_Screen"); }
void setupMotifWindow(int, char **) { record("setupMotifWindow"); }
void startMotifWindow() { record("startMotifWindow"); }
void cleanUpMotifDisplay() { record("cleanUpMotifDisplay"); }
void flushXEvents() { record("flushXEvents"); }
void pollServer(int) { record("pollServer"); }
// The node and the number are dropped unread. A test may therefore pass null or a half-filled
// node, but the record cannot show which node was meant.
void xParseMenu(MenuNode *, int) { record("xParseMenu"); }
void xSCList(ListNode *, int) { record("xSCList"); }
void xString(StringNode *, int) { record("xString"); }
void xNumber(NumberNode *, int) { record("xNumber"); }
void xError(ErrorNode *, int) { record("xError"); }
void xStatic(StaticNode *, int) { record("xStatic"); }
// Unlike its neighbours this one has a result, a fixed 0.
int ShowHelp(void *) {
  record("ShowHelp");
  return 0;
}
void xQueueError(NodePtr *) { record("xQueueError"); }
void xPrinterStatusLines(NodeArray *) { record("xPrinterStatusLines"); }
// Calls for two different printers leave two equal entries, since the host is not part of the
// record.
void xShowOpPanel(PrinterHost *) { record("xShowOpPanel"); }
void xShowAccept() { record("xShowAccept"); }
void xHideAccept() { record("xHideAccept"); }
void xShowDone() { record("xShowDone"); }
void xHideDone() { record("xHideDone"); }
void xShowCancel() { record("xShowCancel"); }
void xHideCancel() { record("xHideCancel"); }
void xShowSetEntries() { record("xShowSetEntries"); }
void xHideSetEntries() { record("xHideSetEntries"); }
void xShowNextAndPrevious() { record("xShowNextAndPrevious"); }
void xHideNextAndPrevious() { record("xHideNextAndPrevious"); }
void xSetAcceptSensitive() { record("xSetAcceptSensitive"); }
void xSetAcceptInSensitive() { record("xSetAcceptInSensitive"); }
void xChangeOpPanel(PrinterHost *) { record("xChangeOpPanel"); }
void xOpPanelSetSensitive(PrinterHost *, int) { record("xOpPanelSetSensitive"); }
void xFullGUISetSensitive(PrinterHost *, int) { record("xFullGUISetSensitive"); }
void setBusyFullGUI(PrinterHost *) { record("setBusyFullGUI"); }
void extStatusDestroyCallback(void *, PrinterHost *) { record("extStatusDestroyCallback"); }
void exitCallback(void *, PrinterHost *) { record("exitCallback"); }
void CBdestroyOpPanel(void *, PrinterHost *) { record("CBdestroyOpPanel"); }
void removeStatusLine(PrinterHost *) { record("removeStatusLine"); }
void waitToOpenFullGUI(PrinterHost *) { record("waitToOpenFullGUI"); }
void xPanelLock(int, PrinterHost *) { record("xPanelLock"); }
// The one stub that records an argument: command 3 is entered as "GUICommands 3", so a test can
// tell the commands apart. The printer is still left out.
void GUICommands(PrinterHost *, int command) { record("GUICommands " + std::to_string(command)); }
void CreatingDevice() { record("CreatingDevice"); }
void DestroyWindow() { record("DestroyWindow"); }
void setPrinterCount(int, int) { record("setPrinterCount"); }
void WatchCursor(int, void *) { record("WatchCursor"); }

void startTimeOut() { record("startTimeOut"); }
