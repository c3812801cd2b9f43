// The programs the client starts beside itself on the same display: its own
// tools under their names (chztkprt, lsztkprt, ztkprt) and the companion
// programs of the installation's bin directory, from the menus and from the
// graphic view's buttons. Each runs detached (core/child_launcher.h); a
// program that cannot be started reports in its own process, and the client
// goes on.
#pragma once

#include <string>
#include <vector>

struct PrinterHost;

// Menu ids that start a program.
enum ProgramMenuId : int {
  kProgramChangePrinterSettings = 10,
  kProgramChangePrintServerSettings = 11,
  kProgramViewPrintServerSettings = 19,
  kProgramViewPrinterSettings = 20,
  kProgramZtkprt = 48,
  kProgramResourceManagement = 50,
  kProgramQuickSetup = 52,
  kProgramQuorlinAction = 55,
  kProgramPlugAndPrint = 56,
  kProgramPrinterDiscovery = 67,
};

// What the programs are told of the client: the management server's host
// name ("" without a server: "-S" is then left out) and the display name.
struct CompanionContext {
  std::string server;
  std::string display;
};
// The client's own: getLocalServer and getDisplayName.
CompanionContext clientContext();

// The path of a program in the installation's bin directory.
std::string programPath(const std::string &name);

// The argument vector of the menu id's program, its path first; empty for
// an id that starts none.
std::vector<std::string> menuProgramArguments(int id, const CompanionContext &context);
// The settings tool of one printer: chztkprt for a privileged user, else
// lsztkprt, for its print server (printServer) or the printer; hostAndPort
// is "host:p".
std::vector<std::string> settingsArguments(bool privileged, bool printServer,
                                           const CompanionContext &context,
                                           const std::string &hostAndPort);
// Quick setup (qn_qs) and resource management (qn_res) of one printer.
std::vector<std::string> quickSetupArguments(const CompanionContext &context,
                                             const std::string &host, char port);
std::vector<std::string> resourceArguments(const CompanionContext &context, const std::string &host,
                                           char port);
// The head tool (qn_ht.X, outside the root prefix) with the model word.
std::vector<std::string> headToolArguments(const CompanionContext &context, const std::string &host,
                                           char port, const std::string &model);

// Starts the menu id's program; nothing for an id without one.
void executeProgram(int id);
// The printer's settings tool; printServer picks "-a". Only in the X mode.
void startSettingsTool(PrinterHost *printer, bool printServer);
void startQuickSetup(PrinterHost *printer);
void startResourceManager(PrinterHost *printer);
void startHeadTool(PrinterHost *printer, const std::string &model);
