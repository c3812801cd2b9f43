// How a command ended, for the callers that need more than run_command's
// success or failure.
#pragma once

#include "datamodel/darray.h"

struct CommandStatus {
  int started;     // 0 when the program could not be started
  int exitStatus;  // its exit status when it exited
  int signal;      // the signal that ended it, or 0
};

// run_command, also filling *status.
int run_command_status(char **words, darray **output, CommandStatus *status);
