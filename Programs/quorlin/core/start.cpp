/*
 * Runs the client from its first hook to its exit. actualMain goes through options, display,
 * server, application set-up, command line and forms in a fixed order, and then hands control to
 * startDisplay. displayError shows messages at each stage and uses the form stack once initMemory
 * has built it. cleanUpAndExit is the common way out for normal ends, failures and signals.
 */
#include "Programs/quorlin/core/start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/nextfunctions.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/rights.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/shared_options.h"
#include "Programs/quorlin/core/sighand.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "Programs/quorlin/core/ztkprt_menu.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"
#include "datamodel/status.h"
#include "datamodel/validfunctions.h"
#include "protocol/qn_requests.h"

namespace {

// Read by actualMain and initApplication, so setPrintOnlyBuild must be called before actualMain.
bool printOnlyBuild = false;

constexpr int kFailure = -1;
constexpr int kNoServerStatus = -2;
constexpr int kQuestion = 3;
constexpr int kYesNoQuestion = 4;

constexpr const char *kVersionRule = "=================================================\n";

bool isQuestion(int kind) { return kind == kQuestion || kind == kYesNoQuestion; }

bool characterMode(int mode) { return mode == DISPLAY_CHARACTER || mode == DISPLAY_LINE; }

void printVersion(int *argc, char **argv) {
  if (findFlag(*argc, argv, "-Version") < 0) return;
  fputs(kVersionRule, stdout);
  printf("Internal version numbers:\nClient: %s\n", getInternalVersionString());
  fputs(kVersionRule, stdout);
  Free(getArgument(argc, argv, "-Version"));
}

// The program's own ids could not be set: nothing may run with rights it
// should not have.
[[noreturn]] void rightsFailed(const char *program) {
  // Uses errno from the failed switch, so nothing may come between that call and this one that
  // could change it.
  fprintf(stderr, "%s: %s\n", program, strerror(errno));
  cleanUpAndExit(kFailure);
}

// A message raised while the forms exist: a question waits on the form
// engine's stack for its answer; an error is shown from there and, on a
// character screen, taken off again.
void stackAndShow(NodePtr *node, bool question) {
  const bool onMenu = inMenu();
  // Remembered because the error is popped again below, and the menu should then stand as it did
  // before the message.
  const int wasJustPushed = getJustPushed();
  // A nonzero result means that the push failed. The node is then still owned here, so it is shown
  // directly and freed.
  if (onMenu ? pushMenuMessage(node) != 0 : pushCurrentNode(node) != 0) {
    display(node);
    freeNodePtr(node, 0);
    return;
  }
  display(getTopNode());
  // A question has to stay on the stack until it is answered, and outside the character displays
  // an error stays there too.
  if (question || !characterMode(getTempDisplay())) return;
  if (onMenu) {
    popMenuStack();
    setJustPushed(wasJustPushed);
  } else {
    popCurrentNode();
  }
}

}  // namespace

void displayError(const char *text, int type, const char *name, const char *extra) {
  const bool question = isQuestion(type);
  // The extra text is passed on for questions and dropped for the other kinds.
  NodePtr *node = createErrorNode(name, type, text, question ? extra : nullptr);
  if (!node) return;
  // Before the forms exist there is no stack to push on, so even a question is just shown and
  // freed. In Motif mode errors take that direct way as well.
  const bool stacked =
      isMemoryInited() && (question || (type == NLSErrorType && getDisplayMode() != DISPLAY_MOTIF));
  if (stacked) {
    stackAndShow(node, question);
    return;
  }
  display(node);
  freeNodePtr(node, 0);
}

void installClientHooks() {
  ProgramHooks hooks = {};
  hooks.getRealName = clientRealName;
  hooks.getTempName = clientTempName;
  hooks.getProgramNames = clientProgramNames;
  hooks.noCache = clientNoCache;
  hooks.getAllPrinters = clientAllPrinters;
  hooks.getCurrentlyViewedPrinters = clientViewedPrinters;
  hooks.setCurrentHostEntry = clientSetCurrentHostEntry;
  hooks.interfaceCommands = dispatchInterfaceCommand;
  hooks.Panel_Lock = xPanelLock;
  setProgramHooks(hooks);
}

void setPrintOnlyBuild() { printOnlyBuild = true; }

void actualMain(int argc, char **argv) {
  // Comes first, because the steps below reach the tool's name and the printer lists through these
  // hooks.
  installClientHooks();
  installCharFrontEnd();
  readSharedOptions(&argc, argv);
  // Taken after the shared options were read, so "-debug", "-nocache" and "-packet" do not come
  // back with the restore.
  ArgumentCopy saved(argc, argv);
  openNLSMessageCatalogue(1);
  setDisplayMode2(argc, argv);
  if (getDisplayMode() == DISPLAY_MOTIF) {
    // The result decides about the splash screen: initServer shows it only while Char_Mode is 0.
    Char_Mode = setupXClient(&argc, argv);
  } else {
    Char_Mode = 1;
    setupCharClient(argv);
  }
  saved.restore(argc, argv);
  if (printOnlyBuild)
    initWithoutServer();
  else
    initServer(&argc, argv);
  initApplication(&argc, argv);
  // Needs the forms and lists that initApplication builds, since parsing adds printers and answers
  // form nodes.
  parseCommandline(&argc, argv);
  initDisplayMode(&argc, argv);
  if (getRealName() == TOOL_QUORLIN)
    startQuorlin();
  else
    startZtkprt();
  startDisplay();
  cleanUpAndExit(0);
}

void initApplication(int *argc, char **argv) {
  // Files made from here on cannot be written by group or others.
  umask(022);
  setlocale(LC_ALL, "");
  setToDisplayMode(DISPLAY_COMMAND);
  reduceToBaseName(argv);
  if (printOnlyBuild) QNprint = 1;
  const uid_t startedBy = getuid();
  const int privileged = isPrivilidged();
  // Settled before the forms and lists are built, so the work below runs with the final rights.
  if (!settleRights(privileged, getRealName())) rightsFailed(argv[0]);
  // The X start-up ran with the user's rights; whatever the toolkit makes from
  // now on, it makes as root.
  if (getuid() != startedBy) forgetUserResources();
  initValidFunctionArray();
  initNextFunctionArray();
  initMemory();
  printVersion(argc, argv);
  initStatusArray();
  SetSigHand();
}

void initMemory() {
  initQuorlinMemory();
  initZtkprtMemory();
  // Set after both sets of forms exist, because displayError takes it as leave to push on their
  // stack.
  setMemoryInited(1);
  clearValueInError();
}

void cleanUpMemory() {
  // Cleared first, so a message raised during the clean-up is shown directly and not pushed on a
  // stack being taken down.
  setMemoryInited(0);
  freePrinterLists();
  // The display is gone by now: the rewind's last control must not reach it.
  const int mode = getDisplayMode();
  setToDisplayMode(DISPLAY_SILENT);
  setOkToRewind(1);
  rewindCurrentNode();
  // The real mode is put back once the rewind is over, so later code sees the display as it was.
  setToDisplayMode(mode);
  freeFormRoots();
}

void initQuorlinMemory() {
  clientAllPrinters();
  getResponsePrinters();
  clientViewedPrinters();
  getRemoveFromServer();
  // The saved printer list concerns only the client under its own name.
  if (getRealName() == TOOL_QUORLIN) setupPrinterList();
}

void startQuorlin() { setupPrinters(); }

void startZtkprt() {
  display(getTopNode());
  // At the first field there is nothing to go back to, so cancel is offered only past it.
  if (!atStartOfCurrentNode()) showCancel();
}

void free_str() {}

// Closes the display, unregisters, frees memory when tracing, and exits with the given status.
// Status -2 skips unregistering, which covers a server that was never reached as well as the end
// of restart.
void cleanUpAndExit(int status) {
  // A signal that arrives while the client unregisters ends it at once.
  static bool leaving = false;
  // A second entry exits at once with its own status, so a signal during unregistering replaces
  // the first one.
  if (leaving) exit(status);
  leaving = true;
  cleanUpDisplay();
  if (status != kNoServerStatus && getRealName() == TOOL_QUORLIN) {
    displayTCursorOn();
    setExiting(1);
    // Skipped when registration never took place, as when the program ends early in the start-up.
    if (client_registered > 0) qn_unreg_client();
  }
  // Freeing everything is of use when tracing; otherwise the system takes the memory back at exit.
  if (debug && isMemoryInited()) {
    fputs("Cleaning up memory!\n", stdout);
    cleanUpMemory();
    fputs("Done cleaning up memory!\n", stdout);
  }
  exit(status);
}
