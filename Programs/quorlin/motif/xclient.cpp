/*
 * Starts the client: it finds the tool name the program runs under, decides whether the run needs
 * a window, and if so opens the toolkit and merges the resources. setupXClient returns 1 for a
 * command-line run, before the toolkit is opened, and 0 once topLevel and app_context are set.
 */
#include "Programs/quorlin/motif/xclient.h"

#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <cstdio>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/command_line_run.h"
#include "Programs/quorlin/motif/display_choice.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/resources.h"
#include "Programs/quorlin/motif/toolkit_arguments.h"
#include "datamodel/hooks.h"

Widget topLevel = nullptr;
XtAppContext app_context = nullptr;
int ZtkprtFlag = 0;
char QuorlinResourceName[kQuorlinResourceNameSize] = "";

namespace {

constexpr int kMissingCStatus = 1;

}  // namespace

int haveMotifFrontEnd() { return 1; }

int setupXClient(int *argc, char **argv) {
  initProgramNames();
  reduceToBaseName(argv);
  setRealName(argv);
  // Read only after setRealName has taken the name from the reduced argv; the order of these calls
  // matters.
  const int tool = getRealName();
  switch (isCommandLineRun(tool, *argc, argv)) {
    case XRun::CommandLine:
      return 1;
    case XRun::MissingC:
      fputs("ERROR:  Flag -c not present. \n", stderr);
      cleanUpAndExit(kMissingCStatus);
    case XRun::Window:
      break;
  }
  chooseDisplayMode(argc, argv);
  const char *title = "Quorlin";
  if (tool == TOOL_QUORLIN) {
    snprintf(QuorlinResourceName, sizeof QuorlinResourceName, "%s", kApplicationClass);
  } else {
    ZtkprtFlag = 1;
    title = "Ztkprt";
  }
  initActionBar();
  Arg shell[2];
  XtSetArg(shell[0], XtNtitle, title);
  XtSetArg(shell[1], XtNiconName, title);
  // Made after chooseDisplayMode, which may change argc, and kept until XtOpenApplication has
  // finished with its pointers.
  ToolkitArguments arguments(*argc, argv);
  topLevel = XtOpenApplication(&app_context, kApplicationClass, nullptr, 0, arguments.argc(),
                               arguments.argv(), nullptr, applicationShellWidgetClass, shell, 2);
  merge_resources(topLevel, kApplicationClass);
  return 0;
}
