/*
 * Starts the companion programs, from the menu or for one printer, as detached children. The
 * functions ending in Arguments only build the word list, program path first, from the values
 * passed in. The launching functions collect those values from the client's present state and the
 * printer, then hand the words to start together with a report and an exit status for a failed
 * exec.
 */
#include "Programs/quorlin/motif/companions.h"

#include <cstdio>
#include <functional>

#include "Programs/quorlin/core/child_launcher.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/server.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/host.h"
#include "datamodel/printer.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"

namespace {

// The head tool is found outside the root prefix.
constexpr const char *kHeadTool = "/usr/quorlin/bin/qn_ht.X";
// A failed exec of these ends the child with -1.
constexpr int kCompanionFailure = 255;

// One row describes a whole command line, its fields in the order in which menuProgramArguments
// appends the words. The row for kProgramChangePrinterSettings gives chztkprt -S server -D -p
// -display name -W.
struct MenuProgram {
  int id;
  const char *name;
  bool server;       // "-S" server first
  const char *mode;  // the tools' "-D" and mode, or null
  bool windowFlag;   // "-W" last
};

constexpr MenuProgram kMenuPrograms[] = {
    {kProgramChangePrinterSettings, "chztkprt", true, "-p", true},
    {kProgramChangePrintServerSettings, "chztkprt", true, "-a", true},
    {kProgramViewPrinterSettings, "lsztkprt", true, "-p", true},
    {kProgramViewPrintServerSettings, "lsztkprt", true, "-a", true},
    {kProgramZtkprt, "ztkprt", true, nullptr, true},
    {kProgramResourceManagement, "qn_res", true, nullptr, false},
    {kProgramQuickSetup, "qn_qs", true, nullptr, false},
    {kProgramQuorlinAction, "qn_action", false, nullptr, false},
    {kProgramPlugAndPrint, "qn_pnp", false, nullptr, false},
    {kProgramPrinterDiscovery, "qn_nps", true, nullptr, false},
};

// Without a server name the flag is left out too, so that "-S" never takes the next word as its
// value.
void addServer(std::vector<std::string> &words, const CompanionContext &context) {
  if (!context.server.empty()) words.insert(words.end(), {"-S", context.server});
}

std::string portWord(char port) { return std::string(1, port); }

std::string hostOf(PrinterHost *printer) { return getHostName(printer); }
char portOf(PrinterHost *printer) { return static_cast<char>(getPort(printer->entry)); }

using Words = std::vector<std::string>;

// A program started for one printer.
struct Target {
  // Target holds copies, so a report that captures it does not depend on the printer object.
  CompanionContext context;
  std::string host;
  char port;
};

// The child's report after a failed exec, given the program's path.
using Report = std::function<void(const std::string &path)>;

Target targetOf(PrinterHost *printer) {
  return {clientContext(), hostOf(printer), portOf(printer)};
}

void start(Words words, Report report, int status) {
  ChildProgram program;
  // Taken before words is moved from; the report needs the path later.
  const std::string path = words.empty() ? "" : words.front();
  program.words = std::move(words);
  program.failed = [report, path] { report(path); };
  // The exit status of a child whose exec failed: 1 for menu programs and settings tools, 255 for
  // the others, which is -1 cut to eight bits.
  program.failStatus = status;
  launchDetached(program);
}

void execFailed(const std::string &path) {
  std::printf("execl failed for program %s.\n", path.c_str());
}

// Shared by the resource manager and the head tool, which differ in the stream they report to.
void unableToStart(FILE *stream, const std::string &path, const Target &t) {
  std::fprintf(stream, "%s -display %s -h %s -p %c was unable to execl.\n", path.c_str(),
               t.context.display.c_str(), t.host.c_str(), t.port);
}

}  // namespace

// Built afresh on each call, so a launch uses the server and display current at that moment. A
// missing server, host name or display becomes an empty string, as std::string cannot be made from
// a null pointer.
CompanionContext clientContext() {
  const HostEntry *server = getLocalServer(nullptr, nullptr);
  const char *display = getDisplayName();
  return {server && server->h_name ? server->h_name : "", display ? display : ""};
}

std::string programPath(const std::string &name) {
  return paths::install_path("/bin") + "/" + name;
}

// An id that is not in the table gives an empty list, which executeProgram takes as nothing to
// start.
std::vector<std::string> menuProgramArguments(int id, const CompanionContext &context) {
  for (const MenuProgram &program : kMenuPrograms) {
    if (program.id != id) continue;
    std::vector<std::string> words = {programPath(program.name)};
    if (program.server) addServer(words, context);
    if (program.mode) words.insert(words.end(), {"-D", program.mode});
    // Unlike "-S", this pair is added even when the display name is empty.
    words.insert(words.end(), {"-display", context.display});
    if (program.windowFlag) words.push_back("-W");
    return words;
  }
  return {};
}

// The privilege picks the changing or the viewing tool, printServer the mode after "-D". The "-p"
// here is that mode, not a port flag; the port travels inside hostAndPort.
std::vector<std::string> settingsArguments(bool privileged, bool printServer,
                                           const CompanionContext &context,
                                           const std::string &hostAndPort) {
  std::vector<std::string> words = {programPath(privileged ? "chztkprt" : "lsztkprt"), "-display",
                                    context.display};
  addServer(words, context);
  words.insert(words.end(), {"-D", printServer ? "-a" : "-p", "-h", hostAndPort, "-W"});
  return words;
}

std::vector<std::string> quickSetupArguments(const CompanionContext &context,
                                             const std::string &host, char port) {
  std::vector<std::string> words = {programPath("qn_qs")};
  addServer(words, context);
  words.insert(words.end(), {"-display", context.display, "-h", host, "-p", portWord(port)});
  return words;
}

std::vector<std::string> resourceArguments(const CompanionContext &context, const std::string &host,
                                           char port) {
  std::vector<std::string> words = quickSetupArguments(context, host, port);
  // Both programs take the same words, so only the path in front is exchanged. This relies on
  // quickSetupArguments keeping the path at index 0.
  words[0] = programPath("qn_res");
  return words;
}

// Passes no server, and takes its path from fixed_path instead of programPath. The model is added
// as the last word even when it is empty.
std::vector<std::string> headToolArguments(const CompanionContext &context, const std::string &host,
                                           char port, const std::string &model) {
  return {paths::fixed_path(kHeadTool),
          "-display",
          context.display,
          "-h",
          host,
          "-p",
          portWord(port),
          "-t",
          model};
}

void executeProgram(int id) {
  Words words = menuProgramArguments(id, clientContext());
  if (!words.empty()) start(std::move(words), execFailed, 1);
}

void startSettingsTool(PrinterHost *printer, bool printServer) {
  if (!printer || !getIsX()) return;
  // Host "alpha" with port '1' becomes "alpha:1", one word after "-h".
  const std::string hostAndPort = hostOf(printer) + ":" + portWord(portOf(printer));
  start(settingsArguments(isPrivilidged(), printServer, clientContext(), hostAndPort), execFailed,
        1);
}

void startQuickSetup(PrinterHost *printer) {
  if (!printer) return;
  const Target t = targetOf(printer);
  // The lambda captures t by value, because the report is stored in the ChildProgram and must not
  // refer to this function's locals.
  start(
      quickSetupArguments(t.context, t.host, t.port),
      [t](const std::string &path) {
        std::printf("%s -S %s -display %s -h %s -p %c was unable to execl.\n", path.c_str(),
                    t.context.server.c_str(), t.context.display.c_str(), t.host.c_str(), t.port);
      },
      kCompanionFailure);
}

void startResourceManager(PrinterHost *printer) {
  if (!printer) return;
  const Target t = targetOf(printer);
  start(
      resourceArguments(t.context, t.host, t.port),
      [t](const std::string &path) { unableToStart(stdout, path, t); }, kCompanionFailure);
}

void startHeadTool(PrinterHost *printer, const std::string &model) {
  if (!printer) return;
  const Target t = targetOf(printer);
  start(
      headToolArguments(t.context, t.host, t.port, model),
      [t](const std::string &path) { unableToStart(stderr, path, t); }, kCompanionFailure);
}
