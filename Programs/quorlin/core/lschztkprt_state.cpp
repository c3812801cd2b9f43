/*
 * Holds the settings the listings and the change code share, along with the loops that wait for
 * the server. A caller runs expectReply, sends its request and then calls waitForReply; a callback
 * reached through qn_select sets the flag that ends the loop. The other helpers turn a tag index,
 * a text or a printer into a form that can be looked up or printed.
 */
#include <arpa/inet.h>

#include <cstdlib>

#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/lschztkprt_internal.h"
#include "Programs/quorlin/core/printers.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/tag_entries.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_timeout.h"
#include "protocol/tag_table.h"

namespace {

int colonDisplay = 0;
int resetAdapter = 0;
int resetCurrentAdapter = 0;
int currentTagIndex = -1;
TagEntryType *returnEntry = nullptr;

// One round of the protocol; false when no reply can come any more.
bool poll() {
  if (qn_cli_sd < 0) return false;
  qn_select(-1, 0, 0);
  return true;
}

}  // namespace

namespace lschztkprt {

int tagReplied = 0;
int listedPrinter = 0;

int replied = 0;

void expectReply() {
  // Clearing must come before the request goes out: done later, it could wipe a reply already
  // handled and leave the wait running.
  replied = 0;
  setDataBackYet(0);
}

void waitForReply() { waitUntilSet(replied); }

// The flag is taken by reference because callbacks change it during poll; a copy would never be
// seen to change.
void waitUntilSet(const int &flag) {
  while (!flag && poll()) {
  }
}

void waitForResponses() {
  // last is the index of the final element, so -1 means the list is empty.
  while (getResponsePrinters()->last >= 0 && poll()) {
  }
}

TagDefinition *currentTag() {
  if (currentTagIndex < 0 || currentTagIndex >= QN_MAX_TAGS) return nullptr;
  return &tags_table_array[currentTagIndex];
}

std::string translated(const char *text) {
  // A private copy is handed over because NLSTranslate may free its argument.
  char *copy = Strdup(text ? text : "");
  // The copy itself comes back when it is no reference; else it is freed.
  char *result = NLSTranslate(copy, 1);
  std::string out = result ? result : "";
  free(result);
  return out;
}

std::string dottedAddress(const PrinterHost *printer) {
  char dotted[INET_ADDRSTRLEN] = "";
  if (printer && printer->entry)
    inet_ntop(AF_INET, &printer->entry->address.ip, dotted, sizeof dotted);
  return dotted;
}

char portOf(PrinterHost *printer) {
  return static_cast<char>(getPort(printer ? printer->entry : nullptr));
}

}  // namespace lschztkprt

int checkForHosts(int count) {
  if (count != 0) return 0;
  NLSprintf(msg::QNHFlagNeedsHosts_661);
  return -1;
}

void setColonDisplay(int flag) { colonDisplay = flag; }
int getColonDisplay() { return colonDisplay; }
void setResetAdapter(int flag) { resetAdapter = flag; }
int getResetAdapter() { return resetAdapter; }
void setResetCurrentAdapter(int flag) { resetCurrentAdapter = flag; }
int getResetCurrentAdapter() { return resetCurrentAdapter; }
void setCurrentTagIndex(int index) { currentTagIndex = index; }
int getCurrentTagIndex() { return currentTagIndex; }

void setReturnEntry(TagEntryType *list) {
  // Setting the same list again must not free it; passing null releases the list held.
  if (list != returnEntry) freeTagEntryType(returnEntry);
  returnEntry = list;
}
TagEntryType *getReturnEntry() { return returnEntry; }
