// The commands of the management server protocol: a packet header's command
// byte (the family, `CommandCode`) and its subcommand byte. The names are
// those of the protocol trace; each comment gives the numbers as
// "command/subcommand", the way the protocol's tables write them, and
// "reply" marks what only the server sends.
#pragma once

#include <cstdint>

namespace qn {

// CommandCode: the families.
enum CommandCode : uint8_t {
  kPrinterListCommand = 1,
  kOpPanelCommand = 2,
  kPrinterStatusCommand = 3,
  kPrinterCommand = 4,  // a printer's own settings and tag variables
  kAdapterCommand = 5,  // its print server's
  kServerInfoCommand = 6,
  kJobNotificationCommand = 7,  // sent by npafeed
  kUnnamedCommand = 8,          // no request of the system sends it
};

// The subcommands that printers (4) and print servers (5) share.
constexpr uint8_t kGetTagVarsSubcommand = 240;
constexpr uint8_t kSetTagVarsSubcommand = 241;
constexpr uint8_t kTagVarsSubcommand = 242;  // reply

struct Command {
  uint8_t command;
  uint8_t subcommand;
  friend constexpr bool operator==(Command, Command) = default;
};

// One number per command, for a switch over commands.
constexpr unsigned key(uint8_t command, uint8_t subcommand) {
  return static_cast<unsigned>(command) << 8 | subcommand;
}
constexpr unsigned key(Command command) { return key(command.command, command.subcommand); }

constexpr Command kGetPrinterList{kPrinterListCommand, 1};     // 1/1
constexpr Command kGetPrinterEntry{kPrinterListCommand, 2};    // 1/2
constexpr Command kAddPrinter{kPrinterListCommand, 3};         // 1/3
constexpr Command kRemovePrinter{kPrinterListCommand, 4};      // 1/4
constexpr Command kChangePrinter{kPrinterListCommand, 5};      // 1/5
constexpr Command kRegisterPrinter{kPrinterListCommand, 6};    // 1/6
constexpr Command kUnregisterPrinter{kPrinterListCommand, 7};  // 1/7
constexpr Command kPrinterEntry{kPrinterListCommand, 8};       // 1/8, reply
constexpr Command kListOfPrinters{kPrinterListCommand, 9};     // 1/9, reply
constexpr Command kRefreshPrinter{kPrinterListCommand, 10};    // 1/10

constexpr Command kGetPanel{kOpPanelCommand, 1};         // 2/1
constexpr Command kLockPanel{kOpPanelCommand, 2};        // 2/2
constexpr Command kUnlockPanel{kOpPanelCommand, 3};      // 2/3
constexpr Command kRegisterPanel{kOpPanelCommand, 4};    // 2/4
constexpr Command kUnregisterPanel{kOpPanelCommand, 5};  // 2/5
constexpr Command kPressButton{kOpPanelCommand, 6};      // 2/6
constexpr Command kCurrentPanel{kOpPanelCommand, 7};     // 2/7, reply

constexpr Command kOldCurrentStatus{kPrinterStatusCommand, 1};     // 3/1, reply
constexpr Command kOldRegisterStatus{kPrinterStatusCommand, 2};    // 3/2
constexpr Command kOldUnregisterStatus{kPrinterStatusCommand, 3};  // 3/3
constexpr Command kCurrentStatus{kPrinterStatusCommand, 4};        // 3/4, reply
constexpr Command kRegisterStatus{kPrinterStatusCommand, 5};       // 3/5
constexpr Command kUnregisterStatus{kPrinterStatusCommand, 6};     // 3/6

constexpr Command kGetPrinterOemVars{kPrinterCommand, 1};                      // 4/1
constexpr Command kSetPrinterOemVars{kPrinterCommand, 2};                      // 4/2
constexpr Command kPrinterOemVars{kPrinterCommand, 3};                         // 4/3, reply
constexpr Command kResetPrinter{kPrinterCommand, 4};                           // 4/4
constexpr Command kGetPrinterTagVars{kPrinterCommand, kGetTagVarsSubcommand};  // 4/240
constexpr Command kSetPrinterTagVars{kPrinterCommand, kSetTagVarsSubcommand};  // 4/241
constexpr Command kPrinterTagVars{kPrinterCommand, kTagVarsSubcommand};        // 4/242, reply

constexpr Command kResetAdapter{kAdapterCommand, 1};                           // 5/1
constexpr Command kAdapterVars{kAdapterCommand, 2};                            // 5/2
constexpr Command kAdapterOemVars{kAdapterCommand, 3};                         // 5/3, reply
constexpr Command kGetAdapterTagVars{kAdapterCommand, kGetTagVarsSubcommand};  // 5/240
constexpr Command kSetAdapterTagVars{kAdapterCommand, kSetTagVarsSubcommand};  // 5/241
constexpr Command kAdapterTagVars{kAdapterCommand, kTagVarsSubcommand};        // 5/242, reply

constexpr Command kRegisterClient{kServerInfoCommand, 1};       // 6/1
constexpr Command kUnregisterClient{kServerInfoCommand, 2};     // 6/2
constexpr Command kServerVersion{kServerInfoCommand, 3};        // 6/3, reply
constexpr Command kGetPrintersAdapters{kServerInfoCommand, 4};  // 6/4
constexpr Command kPrintersAdapters{kServerInfoCommand, 5};     // 6/5, reply
constexpr Command kGetTagDefinitions{kServerInfoCommand, 6};    // 6/6
constexpr Command kTagDefinitions{kServerInfoCommand, 7};       // 6/7, reply
constexpr Command kPingClient{kServerInfoCommand, 8};           // 6/8

constexpr Command kJobNotification{kJobNotificationCommand, 1};  // 7/1
constexpr Command kUnnamed{kUnnamedCommand, 1};                  // 8/1

}  // namespace qn
