// The validation functions of queue, device and alias names.
#include <algorithm>
#include <string>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/hooks.h"
#include "datamodel/lp_queue.h"
#include "datamodel/spool_files.h"
#include "datamodel/validfunctions.h"

namespace {

// Tool indexes of the tools that create devices and queues.
constexpr int kMkztkdev = 4;
// Both indexes are compared with getTempName, the tool a form runs for. The stricter checks below
// depend on it: a new name must be free, while other tools may name what already exists.
constexpr int kMkztkque = 8;

bool safeName(const std::string &name) { return isSpoolName(name.c_str()); }

// 1 when the LP service has no queue called name; else 0 after message 551
// (it has one) or 533 (its status command cannot tell).
int freeQueueName(const std::string &name) {
  // lpQueueState fills in the command text whatever the outcome, so message 533 can quote the
  // command that gave no answer.
  std::string command;
  switch (lpQueueState(name.c_str(), &command)) {
    case LP_QUEUE_FREE:
      return 1;
    case LP_QUEUE_EXISTS:
      NLSCreateErrorNode(msg::ZTKQueueInUse_551, NLSInformationType, "QIU", nullptr, name.c_str());
      return 0;
    default:
      NLSCreateErrorNode(msg::ZTKLpcFailed_533, NLSInformationType, "LF", nullptr, command.c_str());
      return 0;
  }
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty name. The
// caller's name check therefore sees them as well.
std::vector<std::string> splitAtCommas(const std::string &text) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    names.push_back(text.substr(start, comma - start));
  names.push_back(text.substr(start));
  return names;
}

}  // namespace

// Unlike freeQueueName, this reports nothing when the queue exists; it just returns 0. An
// undecided state is refused too, with message 533.
int validSysvQueue(const char *name) {
  std::string command;
  LpQueueState state = lpQueueState(name, &command);
  if (state == LP_QUEUE_UNKNOWN)
    NLSCreateErrorNode(msg::ZTKLpcFailed_533, NLSInformationType, "LF", nullptr, command.c_str());
  return state == LP_QUEUE_FREE ? 1 : 0;
}

int valid_queue_name(const char *text) {
  std::string name = text ? text : "";
  // An empty name is refused without a message when a queue is being created, and accepted for
  // other tools.
  if (name.empty()) return getTempName() == kMkztkque ? 0 : 1;
  if (!safeName(name)) {
    NLSCreateErrorNode(msg::ZTKQueueInvalid_552, NLSInformationType, "QIU", nullptr);
    return 0;
  }
  // The LP status command runs only for the tool that creates queues; elsewhere a well-formed name
  // is enough.
  return getTempName() == kMkztkque ? freeQueueName(name) : 1;
}

int valid_device_name(const char *text) {
  std::string name = text ? text : "";
  if (name.empty()) return getTempName() == kMkztkdev ? 0 : 1;
  if (!safeName(name)) {
    NLSCreateErrorNode(msg::ZTKDeviceInvalid_503, NLSInformationType, "DIU", nullptr);
    return 0;
  }
  if (getTempName() != kMkztkdev) return 1;
  // A nonzero result counts as a device that already exists, which blocks creation under that
  // name.
  if (Verify_device_name(name.c_str())) {
    NLSCreateErrorNode(msg::ZTKDeviceInUse_502, NLSInformationType, "DIU", nullptr, name.c_str());
    return 0;
  }
  return 1;
}

int valid_alias_list(const char *text) {
  std::string list = text ? text : "";
  if (getTempName() != kMkztkque || list.empty()) return 1;
  // One trailing comma is taken off and remembered so that the names before it are still checked.
  // "a,b," is split into "a" and "b", and the comma is reported after both have passed.
  bool trailingComma = list.back() == ',';
  if (trailingComma) list.pop_back();
  std::vector<std::string> names = splitAtCommas(list);
  // Checking stops at the first refused name, so one call reports at most one problem. Characters
  // are tested before the name reaches the LP status command.
  for (auto name = names.begin(); name != names.end(); ++name) {
    if (!safeName(*name)) {
      NLSCreateErrorNode(msg::ZTKQueueInvalid_552, NLSInformationType, "QIU", nullptr);
      return 0;
    }
    if (!freeQueueName(*name)) return 0;
    // Looking at later names is enough, since earlier ones were already compared with this one. In
    // "a,b,a" the first "a" finds the third name.
    if (std::find(name + 1, names.end(), *name) != names.end()) {
      NLSCreateErrorNode(msg::ZTKDuplicateAliaseName_508, NLSInformationType, "DAN", nullptr,
                         name->c_str());
      return 0;
    }
  }
  if (trailingComma) {
    NLSCreateErrorNode(msg::ZTKNoCommaAliases_537, NLSInformationType, "QIU", nullptr);
    return 0;
  }
  return 1;
}
