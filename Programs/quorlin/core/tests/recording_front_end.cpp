/*
 * Builds a table of front end functions in which each stub only appends its own name to one shared
 * list, so a test can compare the order of calls with an expected string. The list belongs to the
 * whole process: all tables handed out write to it, as does other code that calls recordedCalls().
 * Taking the record also empties it, so calls made during a test's preparation appear in its first
 * result unless they are taken beforehand.
 */
#include "Programs/quorlin/core/tests/recording_front_end.h"

namespace testsupport {

// The list is built on first use, so it is ready even for a caller that runs during static
// initialization. The reference lets callers append to and clear the one list; there is no lock.
std::vector<std::string> &recordedCalls() {
  static std::vector<std::string> calls;
  return calls;
}

std::string takeCalls() {
  std::string joined;
  // The comma goes in front of each name except the first: charHelp then charError gives
  // "charHelp,charError", and an empty record gives "".
  for (const std::string &call : recordedCalls()) joined += (joined.empty() ? "" : ",") + call;
  recordedCalls().clear();
  return joined;
}

CharFrontEnd recordingFrontEnd() {
  CharFrontEnd f{};
  f.charParseMenu = [](MenuNode *) { recordedCalls().push_back("charParseMenu"); };
  f.charHelp = [](void *) { recordedCalls().push_back("charHelp"); };
  f.charSCList = [](ListNode *) { recordedCalls().push_back("charSCList"); };
  f.charString = [](StringNode *) { recordedCalls().push_back("charString"); };
  f.charNumber = [](NumberNode *) { recordedCalls().push_back("charNumber"); };
  f.charError = [](ErrorNode *) { recordedCalls().push_back("charError"); };
  f.charStatic = [](StaticNode *) { recordedCalls().push_back("charStatic"); };
  f.chDisplayOpPanel = [] { recordedCalls().push_back("chDisplayOpPanel"); };
  f.charPrinterStatusLines = [](NodeArray *) {
    recordedCalls().push_back("charPrinterStatusLines");
  };
  f.charQueueError = [](NodePtr *) { recordedCalls().push_back("charQueueError"); };
  f.charShowAccept = [] { recordedCalls().push_back("charShowAccept"); };
  f.charHideAccept = [] { recordedCalls().push_back("charHideAccept"); };
  f.charShowCancel = [] { recordedCalls().push_back("charShowCancel"); };
  f.charHideCancel = [] { recordedCalls().push_back("charHideCancel"); };
  f.charShowDone = [] { recordedCalls().push_back("charShowDone"); };
  f.charHideDone = [] { recordedCalls().push_back("charHideDone"); };
  f.charShowSetEntries = [] { recordedCalls().push_back("charShowSetEntries"); };
  f.charHideSetEntries = [] { recordedCalls().push_back("charHideSetEntries"); };
  f.charShowAdd = [] { recordedCalls().push_back("charShowAdd"); };
  f.charShowRemove = [] { recordedCalls().push_back("charShowRemove"); };
  f.charShowRefresh = [] { recordedCalls().push_back("charShowRefresh"); };
  f.setupCharWindow = [] { recordedCalls().push_back("setupCharWindow"); };
  // Returns 0 at once, so code that waits for a key goes on without input.
  f.pressAnyKey = [] {
    recordedCalls().push_back("pressAnyKey");
    return 0;
  };
  f.cleanUpCharacterDisplay = [] { recordedCalls().push_back("cleanUpCharacterDisplay"); };
  f.turnCursorOn = [] { recordedCalls().push_back("turnCursorOn"); };
  f.getCharacterInput = [] { recordedCalls().push_back("getCharacterInput"); };
  f.getQuorCharInput = [] { recordedCalls().push_back("getQuorCharInput"); };
  f.mainCharacterLoop = [] { recordedCalls().push_back("mainCharacterLoop"); };
  f.mainQuorCharLoop = [] { recordedCalls().push_back("mainQuorCharLoop"); };
  return f;
}

}  // namespace testsupport
