/*
 * Decides from the tool index and the flags present whether a run opens a window. isCommandLineRun
 * wraps the arguments in a Flags object and applies one rule per tool; commandLineWhen turns that
 * rule's truth into CommandLine or Window, while MissingC is returned directly. Nothing is kept
 * between calls.
 */
#include "Programs/quorlin/motif/command_line_run.h"

#include <initializer_list>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/programs.h"

namespace {

// Borrows argv without copying it, so the array must outlive the object.
class Flags {
 public:
  Flags(int argc, char **argv) : argc_(argc), argv_(argv) {}

  bool has(const char *flag) const { return findFlag(argc_, argv_, flag) >= 0; }
  bool anyOf(std::initializer_list<const char *> flags) const {
    for (const char *flag : flags) {
      if (has(flag)) return true;
    }
    return false;
  }
  // "-d" naming a device, not the display.
  bool device() const { return has("-d") && !has("-display"); }

 private:
  int argc_;
  char **argv_;
};

XRun commandLineWhen(bool condition) { return condition ? XRun::CommandLine : XRun::Window; }

}  // namespace

XRun isCommandLineRun(int tool, int argc, char **argv) {
  const Flags flags(argc, argv);
  switch (tool) {
    case TOOL_CHZTKPRT:
      return commandLineWhen(!flags.has("-D") &&
                             flags.anyOf({"-c", "-l", "-R", "-t", "-u", "-L", "-N", "-A", "-B"}));
    case TOOL_LSZTKDEV:
      return commandLineWhen(flags.has("-c") && flags.has("-d"));
    case TOOL_RMZTKDEV:
      return commandLineWhen(flags.has("-d"));
    case TOOL_LSZTKPRT:
      // A window needs "-D" and none of the other flags listed here; without "-D" the run stays on
      // the command line.
      return commandLineWhen(flags.has("-q") || flags.device() ||
                             flags.anyOf({"-l", "-s", "-f", "-L", "-v"}) || !flags.has("-D"));
    case TOOL_LSZTKQUE:
      return commandLineWhen(flags.has("-c") && flags.has("-q"));
    case TOOL_MKZTKDEV:
      // Tested first, so that "-c" with a device is a normal command-line run and only a device
      // without "-c" gives MissingC.
      if (flags.has("-c")) return XRun::CommandLine;
      if (flags.device()) return XRun::MissingC;
      return commandLineWhen(flags.anyOf({"-o", "-net", "-par", "-p", "-a", "-ser"}));
    case TOOL_MKZTKQUE:
      if (flags.has("-c")) return XRun::CommandLine;
      if (flags.has("-q")) return XRun::MissingC;
      return commandLineWhen(flags.device() || flags.anyOf({"-p", "-s", "-b"}));
    case TOOL_RMZTKQUE:
      return commandLineWhen(flags.has("-q"));
    default:
      return XRun::Window;
  }
}
