#include "Programs/quorlin/motif/companions.h"

#include <cstdio>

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

struct MenuProgram {
  int id;
  const char *name;
  bool server;        // "-S" server first
  const char *mode;   // the tools' "-D" and mode, or null
  bool windowFlag;    // "-W" last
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

void addServer(std::vector<std::string> &words, const CompanionContext &context) {
  if (!context.server.empty()) words.insert(words.end(), {"-S", context.server});
}

std::string portWord(char port) { return std::string(1, port); }

std::string hostOf(PrinterHost *printer) { return getHostName(printer); }
char portOf(PrinterHost *printer) { return static_cast<char>(getPort(printer->entry)); }

}  // namespace

CompanionContext clientContext() {
  const HostEntry *server = getLocalServer(nullptr, nullptr);
  const char *display = getDisplayName();
  return {server && server->h_name ? server->h_name : "", display ? display : ""};
}

std::string programPath(const std::string &name) {
  return paths::install_path("/bin") + "/" + name;
}

std::vector<std::string> menuProgramArguments(int id, const CompanionContext &context) {
  for (const MenuProgram &program : kMenuPrograms) {
    if (program.id != id) continue;
    std::vector<std::string> words = {programPath(program.name)};
    if (program.server) addServer(words, context);
    if (program.mode) words.insert(words.end(), {"-D", program.mode});
    words.insert(words.end(), {"-display", context.display});
    if (program.windowFlag) words.push_back("-W");
    return words;
  }
  return {};
}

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

std::vector<std::string> resourceArguments(const CompanionContext &context,
                                           const std::string &host, char port) {
  std::vector<std::string> words = quickSetupArguments(context, host, port);
  words[0] = programPath("qn_res");
  return words;
}

std::vector<std::string> headToolArguments(const CompanionContext &context,
                                           const std::string &host, char port,
                                           const std::string &model) {
  return {paths::fixed_path(kHeadTool), "-display", context.display, "-h", host,
          "-p", portWord(port), "-t", model};
}

void executeProgram(int id) {
  ChildProgram program;
  program.words = menuProgramArguments(id, clientContext());
  if (program.words.empty()) return;
  const std::string path = program.words[0];
  program.failed = [path] { std::printf("execl failed for program %s.\n", path.c_str()); };
  program.failStatus = 1;
  launchDetached(program);
}

void startSettingsTool(PrinterHost *printer, bool printServer) {
  if (!printer || !getIsX()) return;
  const std::string hostAndPort = hostOf(printer) + ":" + portWord(portOf(printer));
  ChildProgram program;
  program.words = settingsArguments(isPrivilidged(), printServer, clientContext(), hostAndPort);
  const std::string path = program.words[0];
  program.failed = [path] { std::printf("execl failed for program %s.\n", path.c_str()); };
  program.failStatus = 1;
  launchDetached(program);
}

void startQuickSetup(PrinterHost *printer) {
  if (!printer) return;
  const CompanionContext context = clientContext();
  const std::string host = hostOf(printer);
  const char port = portOf(printer);
  ChildProgram program;
  program.words = quickSetupArguments(context, host, port);
  const std::string path = program.words[0];
  program.failed = [=] {
    std::printf("%s -S %s -display %s -h %s -p %c was unable to execl.\n", path.c_str(),
                context.server.c_str(), context.display.c_str(), host.c_str(), port);
  };
  program.failStatus = kCompanionFailure;
  launchDetached(program);
}

void startResourceManager(PrinterHost *printer) {
  if (!printer) return;
  const CompanionContext context = clientContext();
  const std::string host = hostOf(printer);
  const char port = portOf(printer);
  ChildProgram program;
  program.words = resourceArguments(context, host, port);
  const std::string path = program.words[0];
  program.failed = [=] {
    std::printf("%s -display %s -h %s -p %c was unable to execl.\n", path.c_str(),
                context.display.c_str(), host.c_str(), port);
  };
  program.failStatus = kCompanionFailure;
  launchDetached(program);
}

void startHeadTool(PrinterHost *printer, const std::string &model) {
  if (!printer) return;
  const CompanionContext context = clientContext();
  const std::string host = hostOf(printer);
  const char port = portOf(printer);
  ChildProgram program;
  program.words = headToolArguments(context, host, port, model);
  const std::string path = program.words[0];
  program.failed = [=] {
    std::fprintf(stderr, "%s -display %s -h %s -p %c was unable to execl.\n", path.c_str(),
                 context.display.c_str(), host.c_str(), port);
  };
  program.failStatus = kCompanionFailure;
  launchDetached(program);
}
