// The footer: the paging line, the prompts of the active keys and the entry
// prompt.
#include <string>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/output_internal.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"
#include "common_libraries/NLS/message_numbers.h"
#include "datamodel/nodes.h"

namespace {

// A footer prompt: its key letter (none for the numbered item) and text.
struct FooterPrompt {
  int prompt;
  // Null for the numbered item, whose prompt then starts with a blank where the others show their
  // letter in brackets.
  char (*key)();
  int message;
  // The public show function for this prompt; displayStatusLine calls it through this pointer, and
  // it comes back to this table through writePrompt, so the code it passes must be the one of this
  // row.
  void (*write)();
};

// In the order the footer writes them.
const FooterPrompt kFooterPrompts[] = {
    {PROMPT_RANGE, nullptr, msg::GENRange_386, showRangeMessage},
    {PROMPT_ADD, getAddChar, msg::QNAddPrinterTitle_587, showAddMessage},
    {PROMPT_REMOVE, getRemoveChar, msg::QNRemovePrinterTitle_712, showRemoveMessage},
    {PROMPT_REFRESH, getRefreshChar, msg::QNViewRefreshTitle_758, showRefreshMessage},
    {PROMPT_ACCEPT, getAcceptChar, msg::ZTKAccept_484, showAcceptMessage},
    {PROMPT_SET_ENTRIES, getSetEntriesChar, msg::ZTKSetEntries_562, showSetEntriesMessage},
    {PROMPT_DONE, getDoneChar, msg::ZTKDone_507, showDoneMessage},
    {PROMPT_CANCEL, getCancelChar, msg::GENCancel_227, showCancelMessage},
    {PROMPT_YES, getYesChar, msg::GENYes_439, showYesMessage},
    {PROMPT_NO, getNoChar, msg::GENNo_334, showNoMessage},
    {PROMPT_OK, getOkChar, msg::GENOk_357, showOkMessage},
    {PROMPT_LOCK, getLockChar, msg::QNLockPanelsTitle_670, showLockMessage},
    {PROMPT_UNLOCK, getUnlockChar, msg::QNUnlockPanelsTitle_746, showUnlockMessage},
    {PROMPT_ADAPTER, getAdapterChar, msg::QNResetAdaptersTitle_717, showAdapterMessage},
    {PROMPT_PRINTER, getPrinterChar, msg::QNResetPrintersTitle_721, showPrinterMessage},
    {PROMPT_REDRAW, getReDrawChar, msg::GENRedraw_391, showReDrawMessage},
    {PROMPT_HELP, getHelpChar, msg::GENHelp_294, showHelpMessage},
    {PROMPT_EXIT, getExitChar, msg::GENExit_272, showExitMessage},
};

// "[k] text, " (the numbered item " text, ", the exit prompt, which ends the
// line, "[k] text").
void writePrompt(int prompt) {
  // The row is found by its prompt code, so key letter and text come from the same entry; a code
  // without a row writes nothing.
  for (const FooterPrompt &p : kFooterPrompts) {
    if (p.prompt != prompt) continue;
    std::string text = p.key ? std::string("[") + p.key() + "] " : std::string(" ");
    text += ti::messageText(p.message);
    if (prompt != PROMPT_EXIT) text += ", ";
    wrapPutp(text.c_str());
    return;
  }
}

// A negative count gives an empty string; cast to size_t unclamped it would ask for an enormous
// length and std::string would throw.
std::string dashes(int count) {
  return std::string(static_cast<std::size_t>(count > 0 ? count : 0), '-');
}

}  // namespace

void displayStatusLine() {
  const CharScreenHooks &hooks = charScreenHooks();
  // While help is shown the top node is not asked for, and without a node the type falls back to
  // NODE_PLACEHOLDER; an entry type therefore implies that top is not null when the prompt below
  // uses it.
  NodePtr *top = getInHelp() ? nullptr : hooks.getTopNode();
  const int type = getInHelp() ? NODE_HELP : top ? top->type : NODE_PLACEHOLDER;
  const bool entry = type == NODE_STRING || type == NODE_NUMBER;
  if (type == NODE_ERROR) {
    newLine();
    charHideForward();
    charHideBackward();
  } else if (getValidInputs() && getTotalItemsViewed() != validInputCount()) {
    showForBackLine();
    newLine();
  } else {
    charHideForward();
    charHideBackward();
    if (!entry) {
      stringPutp(dashes(getNumOfCols()).c_str(), 0);
      newLine();
    }
  }
  // The order of the table, not the order in which the prompts were set, fixes their sequence on
  // the screen.
  for (const FooterPrompt &p : kFooterPrompts)
    if (promptIsSet(p.prompt)) p.write();
  newLine();
  if (entry)
    showStringNumberPrompt(top);
  else
    showRangePrompt();
}

// Both keys start hidden and are shown again together with their side of the line, so a paging key
// is active just when its prompt is visible.
void showForBackLine() {
  charHideForward();
  charHideBackward();
  const int w = getNumOfCols();
  const std::string backward = ti::messageText(msg::GENBackward_215);
  const std::string forward = ti::messageText(msg::GENForward_288);
  // Each side adds six characters to its word: "[b] " and " -", or "- [f] ". For words of 8 and 7
  // letters the middle is 27 wide; at width 80 that puts 26 dashes on the left, (80 - 27) / 2
  // rounded down, and leaves 27 for the right.
  const int middle = static_cast<int>(backward.size() + forward.size()) + 12;
  std::string line = dashes((w - middle) / 2);
  if (getFirstViewedItem() != 0) {
    line += std::string("[") + getBackwardChar() + "] " + backward + " -";
    charShowBackward();
  } else {
    // As many dashes as the missing prompt would take, so the forward prompt keeps its column from
    // page to page.
    line += dashes(static_cast<int>(backward.size()) + 6);
  }
  // The last viewed item is an end position, one past the final row shown, hence the comparison
  // with the count itself.
  if (getLastViewedItem() != validInputCount()) {
    line += std::string("- [") + getForwardChar() + "] " + forward;
    charShowForward();
  } else {
    line += dashes(static_cast<int>(forward.size()) + 6);
  }
  line += dashes(w - static_cast<int>(line.size()));
  stringPutp(line.c_str(), 0);
}

void showRangeMessage() { writePrompt(PROMPT_RANGE); }
void showAddMessage() { writePrompt(PROMPT_ADD); }
void showRemoveMessage() { writePrompt(PROMPT_REMOVE); }
void showRefreshMessage() { writePrompt(PROMPT_REFRESH); }
void showAcceptMessage() { writePrompt(PROMPT_ACCEPT); }
void showSetEntriesMessage() { writePrompt(PROMPT_SET_ENTRIES); }
void showDoneMessage() { writePrompt(PROMPT_DONE); }
void showCancelMessage() { writePrompt(PROMPT_CANCEL); }
void showYesMessage() { writePrompt(PROMPT_YES); }
void showNoMessage() { writePrompt(PROMPT_NO); }
void showOkMessage() { writePrompt(PROMPT_OK); }
void showLockMessage() { writePrompt(PROMPT_LOCK); }
void showUnlockMessage() { writePrompt(PROMPT_UNLOCK); }
void showAdapterMessage() { writePrompt(PROMPT_ADAPTER); }
void showPrinterMessage() { writePrompt(PROMPT_PRINTER); }
void showReDrawMessage() { writePrompt(PROMPT_REDRAW); }
void showHelpMessage() { writePrompt(PROMPT_HELP); }
void showExitMessage() { writePrompt(PROMPT_EXIT); }

void showRangePrompt() { stringPutp(ti::messageText(msg::GENChoice_232).c_str(), 1); }

// For a number node described as "Copies" with limits 1 and 99 the prompt reads "Copies (1 - 99):
// ". A null node, or one of another type, still gets the ": ".
void showStringNumberPrompt(NodePtr *node) {
  newLine();
  if (node && node->type == NODE_STRING) {
    auto *field = static_cast<StringNode *>(node->record);
    output::translate(field->description);
    stringPutp(field->description, 0);
  } else if (node && node->type == NODE_NUMBER) {
    auto *field = static_cast<NumberNode *>(node->record);
    output::translate(field->description);
    const std::string text = std::string(field->description ? field->description : "") + " (" +
                             std::to_string(field->minimum) + " - " +
                             std::to_string(field->maximum) + ")";
    stringPutp(text.c_str(), 0);
  }
  stringPutp(": ", 1);
}
