// The X front end's choice of display mode: the X mode when the program
// name began with "x" or a display is named, else the terminals decide.
#pragma once

#include <optional>
#include <string>

struct DisplayChoice {
  int mode = 0;                     // a display mode of the core
  int isX = 0;                      // the X flag
  std::optional<std::string> name;  // the display name to record
};

// The choice from the arguments, the X flag of the program name, the value of
// DISPLAY (null when unset) and whether standard input, output and error are
// all terminals. "-C" sends the choice to the terminals; a display named by
// "-display" without a following argument is the X mode with no name.
DisplayChoice decideDisplayMode(int argc, char **argv, int xFlag, const char *displayVariable,
                                bool onTerminals);

// The choice for this process, stored in the core's display mode, X flag
// and display name; 1 for the X mode (also when the mode read back is the
// command mode), 2 for the character mode, else 0.
int chooseDisplayMode(int *argc, char **argv);
