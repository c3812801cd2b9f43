#include "Programs/quorlin/core/tool_setups.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/command_options.h"
#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/printer_settings.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/quorlin_commandline.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/darray.h"
#include "datamodel/isvalid.h"
#include "datamodel/listings.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/program_options.h"

namespace {

constexpr int kFailure = -1;
constexpr const char *kCommandLineRun = "-c";

// "-c": the flags fill the forms, whose last one is accepted.
void makeFromCommandLine(int *argc, char **argv, int code, const CommandOption *const *flags) {
  requirePrivilege();
  if (findFlag(*argc, argv, kCommandLineRun) < 0) return;
  setCurrentlyExecuting(code);
  if (createCommandlineOptionList(argc, argv, flags) != 0) cleanUpAndExit(kFailure);
  acceptNode();
  // What was written ends the run in the rewind after it (rewinding is not
  // allowed); back here, the operation refused it after its messages.
  cleanUpAndExit(kFailure);
}

// The existing devices or queues a remove, change or list tool names.
struct Existing {
  int code;
  const CommandOption *const *flags;  // the first record names the object
  void (*pushList)();
  darray *(*names)();
  int invalid;
};

constexpr Existing devices(int code, const CommandOption *const *flags) {
  return {code, flags, get_device_list, List_devices, msg::ZTKDeviceInvalid_503};
}
constexpr Existing queues(int code, const CommandOption *const *flags) {
  return {code, flags, get_queue_list, List_queues, msg::ZTKQueueInvalid_552};
}

// With the naming flag: the list of existing objects is pushed, the named
// one chosen in it and accepted, and true returned with its name; a
// missing value or a name the list does not hold ends the program.
// Without the flag: false.
bool chooseNamed(int *argc, char **argv, const Existing &what, std::string *name) {
  const CommandOption &naming = *what.flags[0];
  if (findFlag(*argc, argv, naming.flag) < 0) return false;
  setCurrentlyExecuting(what.code);
  char *value = getArgument(argc, argv, naming.flag);
  what.pushList();
  NodePtr *top = getTopCurrentNode();
  // With nothing to choose from, the list is a static line, which would
  // take any text.
  const bool chosen =
      value && top && top->type == NODE_EXISTING_LIST && setNodeValue(top, naming.tag, value);
  if (chosen) *name = value;
  Free(value);
  if (!chosen) {
    NLSCreateErrorNode(what.invalid, NLSErrorType, "NP", nullptr);
    cleanUpAndExit(kFailure);
  }
  acceptNode();
  return true;
}

bool exists(const Existing &what, const std::string &name) {
  darray *names = what.names();
  bool found = false;
  for (int i = 0; names && !found && i < names->count; ++i) found = name == names->items[i];
  darray_free(&names);
  return found;
}

void removeNamed(int *argc, char **argv, const Existing &what) {
  requirePrivilege();
  std::string name;
  if (!chooseNamed(argc, argv, what, &name)) return;
  acceptNode();  // the question, answered yes
  // The removal reports itself; what is still there was not removed.
  cleanUpAndExit(exists(what, name) ? kFailure : 0);
}

void changeNamed(int *argc, char **argv, const Existing &what, void (*formRun)()) {
  requirePrivilege();
  std::string name;
  if (!chooseNamed(argc, argv, what, &name)) formRun();
}

void listNamed(int *argc, char **argv, const Existing &what, void (*formRun)()) {
  std::string name;
  if (!chooseNamed(argc, argv, what, &name)) {
    formRun();
    return;
  }
  if (findFlag(*argc, argv, what.flags[1]->flag) < 0) return;
  // The listing is a menu of static lines; a file that did not replay left
  // its message instead.
  NodePtr *top = getTopCurrentNode();
  if (!top || top->type != NODE_MENU) cleanUpAndExit(kFailure);
  setToDisplayMode(DISPLAY_LINE);
  display(top);
  cleanUpAndExit(0);
}

// Without a server ("-NS") there are no printers to ask for.
bool withServer() { return getLocalServer(nullptr, nullptr) != nullptr; }

// lsztkprt and chztkprt: "-D" (taken off) opens the form run on the hosts
// the command line selects; otherwise the server's answers for the hosts,
// then the tool's run, which ends the program unless it succeeded.
bool formRun(int *argc, char **argv) {
  const int index = findFlag(*argc, argv, "-D");
  if (index < 0) return false;
  shiftArguments(argc, argv, index, 1);
  // The forms list every printer the server knows, and "-h" chooses one of
  // them: it does not keep the list from being loaded here.
  ignorePrinterList = 0;
  if (withServer()) setupViewedList(argc, argv);
  return true;
}

void runFromCommandLine(int *argc, char **argv, const CommandOption *const *flags, int (*run)()) {
  if (withServer()) {
    setupPrinterList();
    setupPrinters();
  }
  sortNodeArray(clientAllPrinters(), 0);
  if (createCommandlineOptionList(argc, argv, flags) != 0 || run() != 0) cleanUpAndExit(kFailure);
}

}  // namespace

void setupLsztkprtProg(int *argc, char **argv) {
  lsztkprt();
  if (formRun(argc, argv)) return;
  runFromCommandLine(argc, argv, lsztkprtFlags, lsztkprtProg);
  char *interactive = option_delete("interactive_tag");
  const bool waits = strcmp(interactive, "interactive") == 0;
  Free(interactive);
  if (waits) {
    NLSprintf(msg::GENPressReturn_378);
    fflush(stdout);
    getchar();
  }
  cleanUpAndExit(0);
}

void setupChztkprtProg(int *argc, char **argv) {
  chztkprt();
  if (formRun(argc, argv)) return;
  runFromCommandLine(argc, argv, chztkprtFlags, chztkprtProg);
  cleanUpAndExit(0);
}

void setupMkvirdevProg(int *argc, char **argv) {
  makeFromCommandLine(argc, argv, TOOL_MKZTKDEV, mkvirdevFlags);
}

void setupMkztkprtProg(int *argc, char **argv) {
  makeFromCommandLine(argc, argv, TOOL_MKZTKQUE, mkztkprtFlags);
}

void setupMkBootpProg(int *argc, char **argv) {
  makeFromCommandLine(argc, argv, TOOL_MKBOOTP, mkbootpFlags);
}

void setupRmvirdevProg(int *argc, char **argv) {
  removeNamed(argc, argv, devices(TOOL_RMZTKDEV, rmvirdevFlags));
}

void setupRmztkprtProg(int *argc, char **argv) {
  removeNamed(argc, argv, queues(TOOL_RMZTKQUE, rmztkprtFlags));
}

void setupChvirdevProg(int *argc, char **argv) {
  changeNamed(argc, argv, devices(TOOL_CHZTKDEV, chvirdevFlags), chvirdev);
}

void setupChvirprtProg(int *argc, char **argv) {
  changeNamed(argc, argv, queues(TOOL_CHZTKQUE, chvirprtFlags), chvirprt);
}

void setupLsvirdevProg(int *argc, char **argv) {
  listNamed(argc, argv, devices(TOOL_LSZTKDEV, lsvirdevFlags), lsvirdev);
}

void setupLsvirprtProg(int *argc, char **argv) {
  listNamed(argc, argv, queues(TOOL_LSZTKQUE, lsvirprtFlags), lsvirprt);
}
