/*
 * Collects each message passed to displayError in one list for the whole process, which tests
 * clear, fill and inspect.
 */
#include "common_libraries/NLS/tests/recording_hook.h"

#include "common_libraries/NLS/nls.h"

std::vector<RaisedMessage> &raisedMessages() {
  static std::vector<RaisedMessage> messages;
  return messages;
}

void displayError(const char *text, int type, const char *name, const char *extra) {
  // The text is copied, but name and extra stay bare pointers, so the caller's strings must still
  // exist when a test reads through them.
  raisedMessages().push_back({text ? text : "(null)", type, name, extra});
}
