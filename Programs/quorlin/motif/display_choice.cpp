/*
 * Picks the display mode and stores it in the core. decideDisplayMode works from its arguments
 * alone, and chooseDisplayMode supplies those from the process and the core.
 */
#include "Programs/quorlin/motif/display_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/display.h"

DisplayChoice decideDisplayMode(int argc, char **argv, int xFlag, const char *displayVariable,
                                bool onTerminals) {
  // "-C" outranks the X flag, "-display" and DISPLAY, which count in that order.
  if (findFlag(argc, argv, "-C") < 0) {
    if (xFlag) return {DISPLAY_MOTIF, 1, std::nullopt};
    const int index = findFlag(argc, argv, "-display");
    if (index >= 0) {
      const char *name = index + 1 < argc ? argv[index + 1] : nullptr;
      return {DISPLAY_MOTIF, 1, name ? std::optional<std::string>(name) : std::nullopt};
    }
    // A DISPLAY that is set but empty still chooses the X mode.
    if (displayVariable) return {DISPLAY_MOTIF, 1, std::string(displayVariable)};
  }
  return {onTerminals ? DISPLAY_CHARACTER : DISPLAY_LINE, 0, std::nullopt};
}

int chooseDisplayMode(int *argc, char **argv) {
  const bool terminals = isatty(2) && isatty(0) && isatty(1);
  const DisplayChoice choice =
      decideDisplayMode(*argc, argv, getIsX(), getenv("DISPLAY"), terminals);
  if (choice.name) setDisplayName(choice.name->c_str());
  setToDisplayMode(choice.mode);
  setIsX(choice.isX);
  // The result follows the mode read back from the core, not the choice.
  switch (getDisplayMode()) {
    case DISPLAY_MOTIF:
    case DISPLAY_COMMAND:
      return 1;
    case DISPLAY_CHARACTER:
      return 2;
    default:
      return 0;
  }
}
