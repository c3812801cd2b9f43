/*
 * Sets up and removes LP print queues by running the LP service's own commands one after another.
 * Each command's exit status decides whether its output is dropped or shown in an error node, and
 * installing and removing each keep one such node for the life of the process. Some failures end
 * the sequence, while others are only shown. The queue name is checked before it goes into any
 * command line.
 */
#include "Programs/quorlin/core/lp/lp_spooler.h"

#include <cstring>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/commands.h"
#include "datamodel/nodes.h"
#include "datamodel/spool_files.h"

namespace {

using paths::LpCommand;

void (*displayNode)(NodePtr *node) = nullptr;

// One "srun error" node; its record is the output of the command that
// failed last, owned here.
class ErrorLines {
 public:
  ErrorLines() = default;
  ~ErrorLines() {
    if (!node_) return;
    darray *lines = static_cast<darray *>(node_->record);
    darray_free(&lines);
    // The lines are already freed, so the record is cleared before the node itself goes.
    node_->record = nullptr;
    freeNodePtr(node_, 0);
  }
  ErrorLines(const ErrorLines &) = delete;
  ErrorLines &operator=(const ErrorLines &) = delete;

  // Takes the lines over and shows them.
  void show(darray *&lines) {
    if (!node_) node_ = create_node_ptr(NODE_COMMAND_ERRORS, nullptr, "srun error");
    if (!node_) {
      darray_free(&lines);
      return;
    }
    darray *old = static_cast<darray *>(node_->record);
    darray_free(&old);
    node_->record = lines;
    lines = nullptr;
    if (displayNode) displayNode(node_);
  }

 private:
  NodePtr *node_ = nullptr;
};

ErrorLines &installErrors() {
  static ErrorLines lines;
  return lines;
}

ErrorLines &removeErrors() {
  static ErrorLines lines;
  return lines;
}

// The end of one LP command: true when it exited 0; otherwise its output
// goes to the error-lines node. The output is consumed either way.
bool succeeded(ErrorLines &errors, int result, darray *&output) {
  if (result == 0) {
    darray_free(&output);
    return true;
  }
  errors.show(output);
  return false;
}

bool queueName(const char *queue, const char *name) {
  if (isSpoolName(queue)) return true;
  NLSCreateErrorNode(msg::ZTKQueueInvalid_552, NLSErrorType, name, nullptr);
  return false;
}

// The reason reject and disable give: one word after "-r".
constexpr const char *kRemovedFormat = "%s -r\"printer %s is being removed.\" %s";

}  // namespace

void setLpDisplay(void (*display)(NodePtr *node)) { displayNode = display; }

int Install_printer(const char *queue) {
  if (!queueName(queue, "I_P")) return -1;
  NLSCreateErrorNode(msg::ZTK_install_printer_568, NLSInformationType, "I_P", nullptr, " ");
  ErrorLines &errors = installErrors();
  darray *output = nullptr;
  std::string lpadmin = paths::lp_command(LpCommand::lpadmin);
  int made = srun_command("%s -p %s -v %s -I PS,simple,ascii,postscript -m %s -o nobanner",
                          lpadmin.c_str(), queue, "/dev/null", kInterfaceModel, &output);
  if (!succeeded(errors, made, output)) return -1;
  std::string accept = paths::lp_command(LpCommand::accept);
  // The output is passed by reference, so succeeded sees what srun_command stored in it, whichever
  // argument is evaluated first. A failure of accept or enable is shown, but the queue exists by
  // now and the result stays 0.
  succeeded(errors, srun_command("%s %s", accept.c_str(), queue, &output), output);
  std::string enable = paths::lp_command(LpCommand::enable);
  succeeded(errors, srun_command("%s %s", enable.c_str(), queue, &output), output);
  return 0;
}

int Remove_printer(const char *queue) {
  if (!queueName(queue, "QNE")) return -1;
  ErrorLines &errors = removeErrors();
  darray *output = nullptr;
  std::string reject = paths::lp_command(LpCommand::reject);
  // Refusing new requests comes before the lpstat check, so that the queue cannot fill again
  // between the check and the removal. A failure here or in disable is shown and does not stop the
  // removal.
  succeeded(errors, srun_command(kRemovedFormat, reject.c_str(), queue, queue, &output), output);
  std::string disable = paths::lp_command(LpCommand::disable);
  succeeded(errors, srun_command(kRemovedFormat, disable.c_str(), queue, queue, &output), output);

  std::string lpstat = paths::lp_command(LpCommand::lpstat);
  if (srun_command("%s %s", lpstat.c_str(), queue, &output) != 0) {
    errors.show(output);
    return -1;
  }
  // Only the first output line counts: no output, or a first line containing "Warning:", means
  // nothing is queued, and any other first line means jobs are waiting.
  bool queued = output && output->count > 0 && !std::strstr(output->items[0], "Warning:");
  darray_free(&output);
  if (queued) {
    NLSCreateErrorNode(msg::ZTKQueueNotEmpty_553, NLSErrorType, "QNE", nullptr, queue);
    // The queue is kept, but the reject and disable above are not undone.
    return -1;
  }
  std::string lpadmin = paths::lp_command(LpCommand::lpadmin);
  return succeeded(errors, srun_command("%s -x%s", lpadmin.c_str(), queue, &output), output) ? 0
                                                                                             : -1;
}
