#include "Programs/quorlin/core/commandline.h"

#include <cstring>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/quorlin_commandline.h"
#include "Programs/quorlin/core/tool_setups.h"
#include "datamodel/memory.h"

namespace {

// Where the value of the flag at index stands: the next argument (lone flag),
// the attached text, or nowhere. *taken is the count of arguments it uses.
const char *valueAt(int argc, char **argv, int index, const char *flag, int *taken) {
  const char *argument = argv[index];
  const size_t length = strlen(flag);
  if (argument[length] != '\0') {
    *taken = 1;
    return argument + length;
  }
  if (index + 1 < argc && argv[index + 1] && argv[index + 1][0] != '-') {
    *taken = 2;
    return argv[index + 1];
  }
  *taken = 1;
  return nullptr;
}

constexpr const char *kZtkprtMenu = "ztkprtTopNode";

// ztkprt opens its menu, to which every operation returns.
void setupZtkprt(int * /*argc*/, char ** /*argv*/) { pushMainTreeNode(kZtkprtMenu); }

enum class Rewind { unchanged, allowed, notAllowed };
constexpr int kKeepsCode = -1;

// A tool's row of the dispatch: the operation code it starts with
// (kKeepsCode: unchanged), whether its end rewinds to its first form, its
// set-up, and the operation that opens its form run once the set-up returns
// (or none).
struct ToolSetup {
  int tool;
  int executing;
  Rewind rewind;
  void (*setup)(int *argc, char **argv);
  void (*then)();
};

constexpr ToolSetup kToolSetups[] = {
    {TOOL_QUORLIN, TOOL_QUORLIN, Rewind::unchanged, parseQuorlinCommandline, nullptr},
    {TOOL_LSZTKPRT, TOOL_LSZTKPRT, Rewind::unchanged, setupLsztkprtProg, nullptr},
    {TOOL_CHZTKPRT, TOOL_CHZTKPRT, Rewind::unchanged, setupChztkprtProg, nullptr},
    {TOOL_ZTKPRT, TOOL_ZTKPRT, Rewind::allowed, setupZtkprt, nullptr},
    {TOOL_MKZTKDEV, kKeepsCode, Rewind::notAllowed, setupMkvirdevProg, mkvirdev},
    {TOOL_CHZTKDEV, kKeepsCode, Rewind::notAllowed, setupChvirdevProg, nullptr},
    {TOOL_LSZTKDEV, kKeepsCode, Rewind::notAllowed, setupLsvirdevProg, nullptr},
    {TOOL_RMZTKDEV, kKeepsCode, Rewind::notAllowed, setupRmvirdevProg, rmvirdev},
    {TOOL_MKZTKQUE, kKeepsCode, Rewind::notAllowed, setupMkztkprtProg, mkztkprt},
    {TOOL_CHZTKQUE, kKeepsCode, Rewind::notAllowed, setupChvirprtProg, nullptr},
    {TOOL_LSZTKQUE, kKeepsCode, Rewind::notAllowed, setupLsvirprtProg, nullptr},
    {TOOL_RMZTKQUE, kKeepsCode, Rewind::notAllowed, setupRmztkprtProg, rmztkprt},
    {TOOL_MKBOOTP, kKeepsCode, Rewind::notAllowed, setupMkBootpProg, mkbootp},
};

}  // namespace

int findFlag(int argc, char **argv, const char *flag) {
  if (argc < 2 || !flag) return -1;
  const size_t length = strlen(flag);
  for (int i = 1; i < argc; ++i) {
    const char *argument = argv[i];
    if (argument && argument[0] != '\0' && strncmp(argument, flag, length) == 0) return i;
  }
  return -1;
}

char *getArgument(int *argc, char **argv, const char *flag) {
  const int index = findFlag(*argc, argv, flag);
  if (index < 0) return nullptr;
  int taken = 0;
  char *value = dupstr(valueAt(*argc, argv, index, flag, &taken));
  shiftArguments(argc, argv, index, taken);
  return value;
}

char *getArgumentNoShift(int argc, char **argv, const char *flag) {
  const int index = findFlag(argc, argv, flag);
  if (index < 0) return nullptr;
  int taken = 0;
  return dupstr(valueAt(argc, argv, index, flag, &taken));
}

void shiftArguments(int *argc, char **argv, int index, int n) {
  if (index < 0 || index >= *argc || n <= 0) return;
  if (n > *argc - index) n = *argc - index;
  // The null pointer after the last argument moves down with the rest.
  for (int i = index; i + n <= *argc; ++i) argv[i] = argv[i + n];
  *argc -= n;
}

void parseCommandline(int *argc, char **argv) {
  setToDisplayMode(DISPLAY_COMMAND);
  for (const ToolSetup &row : kToolSetups) {
    if (row.tool != clientRealName()) continue;
    if (row.executing != kKeepsCode) setCurrentlyExecuting(row.executing);
    if (row.rewind != Rewind::unchanged) setOkToRewind(row.rewind == Rewind::allowed ? 1 : 0);
    row.setup(argc, argv);
    if (row.then) row.then();
    return;
  }
}
