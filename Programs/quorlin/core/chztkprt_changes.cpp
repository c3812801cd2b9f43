// chztkprt: the settings named on the command line, set one at a time on
// every viewed print server, each checked first against the value the
// server reports for it; a print server is reset afterwards when "-R" asks
// or a changed setting takes effect only then.
#include <cstring>

#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/lschztkprt_internal.h"
#include "Programs/quorlin/core/printers.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/program_options.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/tag_entries.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/tag_vars.h"

namespace {

using lschztkprt::currentTag;

constexpr uint8_t kPrintServer = 5;
constexpr int kFailed = -1;
constexpr int kNothingAsked = -2;

// The answer of the last set: an error means the value was not set.
bool setRefused = false;
// The last tag reply held settings (else it was an error, shown as such).
bool settingsCame = false;

uint8_t typeOf(uint16_t tag) { return tag < QN_MAX_TAGS ? tags_table_array[tag].type : 0; }

void append(TagEntryType **list, const TagEntryType *entry) {
  *list = addTagEntry(copyTagEntryType(entry), *list);
}

// The entries of the current tag, framed as its array group is when the
// tag belongs to one: the last index before them, and the end marker after.
TagEntryType *entriesOfCurrentTag(const TagEntryType *reply) {
  const int current = getCurrentTagIndex();
  TagEntryType *list = nullptr;
  bool seen = false;
  for (const TagEntryType *entry = reply; entry; entry = entry->next) {
    const uint8_t type = typeOf(entry->tag);
    if (!seen && type == INDEX_OF_ARRAY_TYPE) {
      freeTagEntryType(list);
      list = copyTagEntryType(entry);
    } else if (entry->tag == current) {
      append(&list, entry);
      seen = true;
    } else if (seen && type == END_ARRAY_TYPE && list && typeOf(list->tag) == INDEX_OF_ARRAY_TYPE) {
      append(&list, entry);
      break;
    }
  }
  return list;
}

bool holdsCurrentTag(const TagEntryType *list) {
  for (; list; list = list->next)
    if (list->tag == getCurrentTagIndex()) return true;
  return false;
}

void notSetable(const char *tag, const char *host) {
  NLSprintf(msg::QNNotSetable_680, lschztkprt::translated(tag).c_str(), host);
}

// One option on the print server: true when its value was set.
bool changeTag(PrinterHost *printer, const OptionList &option) {
  const char *host = getHostName(printer);
  const int index = get_tag_byname(option.name);
  if (index < 0) {
    notSetable(option.name, host);
    return false;
  }
  setCurrentTagIndex(index);
  const uint8_t area = static_cast<uint8_t>(currentTag()->sub_command);
  setReturnEntry(nullptr);
  setDataBackYet(0);
  lschztkprt::tagReplied = 0;
  if (qn_get_tag_vars(&printer->entry->address, kPrintServer, area, nullptr, validTagCallback,
                      printer->number) < 0)
    return false;
  lschztkprt::waitUntilSet(lschztkprt::tagReplied);
  TagEntryType *list = getReturnEntry();
  if (!list && !settingsCame) return false;
  if (!holdsCurrentTag(list)) {
    notSetable(option.name, host);
    return false;
  }
  if (!verifyNewEntryValue(list, option.value, host)) return false;
  setRefused = false;
  lschztkprt::expectReply();
  if (qn_set_tag_vars(&printer->entry->address, kPrintServer, area, nullptr, list, tagSetCallback,
                      printer->number) < 0)
    return false;
  lschztkprt::waitForReply();
  return !setRefused;
}

// The reset's answer, reported as every reset of a print server is; the
// change loop waits for it before the next print server.
void resetAnswered(ResponseRecord *record, int number) {
  resetAdaptersCallback(record, number);
  lschztkprt::replied = 1;
}

}  // namespace

void validTagCallback(ResponseRecord *record, int number) {
  setDataBackYet(1);
  lschztkprt::tagReplied = 1;
  settingsCame = record && record->kind == QN_TAG_VARS;
  if (!settingsCame) {
    setReturnEntry(nullptr);
    if (record) qnCallback(record, number);
    return;
  }
  setReturnEntry(entriesOfCurrentTag(record->tags));
}

void tagSetCallback(ResponseRecord *record, int number) {
  setDataBackYet(1);
  lschztkprt::replied = 1;
  if (!record || record->kind == QN_SUCCESS) return;
  setRefused = true;
  qnCallback(record, number);
}

int cycleTags(PrinterHost *printer) {
  if (!option_list && !getResetAdapter()) {
    NLSprintf(msg::QNNoFlagsGiven_678);
    return kNothingAsked;
  }
  int handled = 0;
  bool failed = false;
  for (OptionList *option = option_list; option; option = option->next) {
    if (changeTag(printer, *option))
      ++handled;
    else
      failed = true;
  }
  return failed ? kFailed : handled;
}

int cycleAdapters() {
  NodeArray *viewed = clientViewedPrinters();
  int status = 0;
  int last = 0;
  int handled = 0;
  for (int i = 0; i <= viewed->last && last != kNothingAsked; ++i) {
    auto *printer = static_cast<PrinterHost *>(viewed->items[i]->record);
    if (!printer->entry) continue;
    setResetCurrentAdapter(0);
    last = cycleTags(printer);
    ++handled;
    if (getResetAdapter() || getResetCurrentAdapter()) {
      lschztkprt::expectReply();
      if (qn_reset_adapter(&printer->entry->address, resetAnswered, printer->number) >= 0)
        lschztkprt::waitForReply();
    }
    if (last == kFailed || last == kNothingAsked) status = kFailed;
  }
  if (handled == 0) return checkForHosts(0);
  if (last == kFailed || last == kNothingAsked) return status;
  if (last == 0 && !getResetAdapter()) {
    NLSprintf(msg::QNNoFlagsGiven_678);
    return kFailed;
  }
  // A print server that failed fails the run, whichever came last.
  if (status == kFailed) return kFailed;
  return checkForHosts(handled);
}

int chztkprtProg() {
  lschztkprt::waitForResponses();
  Free(option_delete("adpt_or_pri_tag"));
  char *reset = option_delete("reset_adapter");
  setResetAdapter(strcmp(reset, "reset") == 0);
  Free(reset);
  return cycleAdapters();
}
