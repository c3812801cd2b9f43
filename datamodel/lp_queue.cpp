// The LP status command "lpstat -p<queue>": it names an unknown queue with
// "ERROR" or "unknown printer" on its first line and lists a known one.
#include <cstring>
#include <string>

#include "common_libraries/paths/paths.h"
#include "datamodel/commands.h"
#include "datamodel/darray.h"
#include "datamodel/lp_queue.h"

LpQueueState lpQueueState(const char *name, std::string *command) {
  std::string lpstat = paths::lp_command(paths::LpCommand::lpstat);
  std::string option = std::string("-p") + (name ? name : "");
  if (command) *command = lpstat + " " + option;
  char *words[] = {lpstat.data(), option.data(), nullptr};
  darray *lines = nullptr;
  CommandStatus status;
  int result = run_command_status(words, &lines, &status);
  LpQueueState state = LP_QUEUE_UNKNOWN;
  if (status.started && lines && lines->count > 0) {
    const char *first = lines->items[0];
    if (std::strstr(first, "ERROR") || std::strstr(first, "unknown printer"))
      state = LP_QUEUE_FREE;
    else if (result == 0)
      state = LP_QUEUE_EXISTS;
  }
  darray_free(&lines);
  return state;
}
