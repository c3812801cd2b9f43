// Records every message the library raises, in place of a program's
// displayError.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct RaisedMessage {
  std::string text;
  int type;
  std::string name;
};

// The messages raised since the last clearMessages().
const std::vector<RaisedMessage> &raisedMessages();
void clearMessages();
// The node names of the raised messages, in order.
std::vector<std::string> raisedNames();

}  // namespace testsupport
