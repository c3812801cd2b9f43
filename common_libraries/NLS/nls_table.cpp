// The built-in message table and the look-ups in it.
#include <cstring>

#include "common_libraries/NLS/message_units.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/nls_internal.h"

MessageSlot MessageTable[NLSSlotCount];

namespace {

bool table_filled = false;

void clearStrings() {
  for (MessageSlot &slot : MessageTable) slot = {nullptr, nullptr};
}

}  // namespace

void storeMessageRows(const MessageRow *rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    MessageTable[rows[i].number] = {rows[i].key, rows[i].text};
}

void initNLSArray() {
  clearStrings();
  initBANmsg();
  initCATNmsg();
  initCATPmsg();
  initCATSmsg();
  initCATWmsg();
  initDDDmsg();
  initDIGmsg();
  initDSPmsg();
  initFORmsg();
  initGENmsg();
  initHLPmsg();
  initLDDmsg();
  initZTKmsg();
  initMUPDLmsg();
  initQNmsg();
  initQNDmsg();
  initQNWEBmsg();
  initNPSmsg();
  initOPmsg();
  initPADMmsg();
  initPDDmsg();
  initQSmsg();
  initRESmsg();
  initSCRmsg();
  initSMITmsg();
  initSTAmsg();
  initTDDmsg();
  initTJSmsg();
  initTRANmsg();
  initUPDLmsg();
  MessageTable[1] = {"NLSFirstValue", ""};
  MessageTable[kNLSErrorMsgNotOpened] = {
      "NLSErrorMsgNotOpened",
      "WARNING: Cannot open message catalog:\n\t%s\nContinuing with fallback messages.\n"};
  MessageTable[3] = {"NLSCannotFindMessage",
                     "ERROR: cannot find message #%d.  Using fallback message.\n"};
  MessageTable[NLSLastMessage] = {"NLSLastValue", ""};
  table_filled = true;
}

// Messages can be composed before the catalogue is opened (a bad option is
// reported before the open), so every reader fills the table on first use.
const MessageSlot &nlsSlot(int n) {
  static const MessageSlot empty{nullptr, nullptr};
  if (!table_filled) initNLSArray();
  if (n < 0 || n >= NLSSlotCount) return empty;
  return MessageTable[n];
}

const char *getNLSStaticMessage(int n) { return nlsSlot(n).text; }

const char *getNLSCharEnumID(int n) { return nlsSlot(n).key; }

// The empty slots have no key, so a null key would name the first of them.
int getNLSIntNum(const char *key) {
  if (!key) return 0;
  for (int n = NLSFirstMessage; n <= NLSLastMessage; ++n)
    if (Strcmp(nlsSlot(n).key, key) == 0) return n;
  return 0;
}

int findNLSMessageNum(const char *text) {
  for (int n = NLSFirstMessage; n <= NLSLastMessage; ++n)
    if (Strcmp(nlsSlot(n).text, text) == 0) return n;
  return 0;
}
