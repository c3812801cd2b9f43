// The tests' displayError: it keeps every raised message for inspection.
#pragma once

#include <string>
#include <vector>

struct RaisedMessage {
  std::string text;
  int type;
  const char *name;   // as passed, to show it arrives unchanged
  const char *extra;  // as passed
};

std::vector<RaisedMessage> &raisedMessages();
