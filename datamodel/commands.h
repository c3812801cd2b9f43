// Commands run directly (fork and exec with an argument vector, never a
// shell), their standard error joined to their output, which is collected
// line by line; and how a command ended, for the callers that need more
// than success or failure.
#pragma once

#include "datamodel/darray.h"

// The program named by words[0] runs with the other words as its arguments;
// each output line goes to a new array in *output. 0 when it exits with
// status 0, else -1.
int run_command(char **words, darray **output);
// The words come from format split at blanks ("..." one word without its
// quotes); every "%s" takes the next argument as it stands; any other "%x"
// is dropped. The output array's address follows the last argument.
int srun_command(const char *format, ...);

struct CommandStatus {
  int started;     // 0 when the program could not be started
  int exitStatus;  // its exit status when it exited
  int signal;      // the signal that ended it, or 0
};

// run_command, also filling *status.
int run_command_status(char **words, darray **output, CommandStatus *status);
