/*
 * Supplies the displayError that the library calls, and keeps each message in one list for the
 * whole process, which the accessors read and clearMessages() empties; null texts and names are
 * stored as empty strings.
 */
#include "datamodel/tests/message_spy.h"

#include "common_libraries/NLS/nls.h"

namespace testsupport {
namespace {

std::vector<RaisedMessage> &messages() {
  static std::vector<RaisedMessage> raised;
  return raised;
}

}  // namespace

const std::vector<RaisedMessage> &raisedMessages() { return messages(); }

void clearMessages() { messages().clear(); }

std::vector<std::string> raisedNames() {
  std::vector<std::string> names;
  for (const RaisedMessage &m : messages()) names.push_back(m.name);
  return names;
}

}  // namespace testsupport

void displayError(const char *text, int type, const char *name, const char * /*extra*/) {
  testsupport::messages().push_back({text ? text : "", type, name ? name : ""});
}
