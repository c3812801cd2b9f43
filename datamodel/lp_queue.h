// Whether the LP print service knows a queue, through its status command.
#pragma once

#include <string>

enum LpQueueState : int {
  LP_QUEUE_FREE = 0,     // the LP service knows no queue of that name
  LP_QUEUE_EXISTS = 1,   // it does
  LP_QUEUE_UNKNOWN = 2,  // the command could not tell (not run, failed, silent)
};

// The state of queue name; *command (when given) receives the command's text
// for a message.
LpQueueState lpQueueState(const char *name, std::string *command = nullptr);
