// The footer: the paging line, the prompts of the active keys and the entry
// prompt.
#include <string>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/output_internal.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"
#include "datamodel/nodes.h"

namespace {

// Catalogue messages, by their keys.
constexpr int kGENBackward = 215;
constexpr int kGENForward = 288;
constexpr int kGENChoice = 232;
constexpr int kGENRange = 386;
constexpr int kQNAddPrinterTitle = 587;
constexpr int kQNRemovePrinterTitle = 712;
constexpr int kQNViewRefreshTitle = 758;
constexpr int kZTKAccept = 484;
constexpr int kZTKSetEntries = 562;
constexpr int kZTKDone = 507;
constexpr int kGENCancel = 227;
constexpr int kGENYes = 439;
constexpr int kGENNo = 334;
constexpr int kGENOk = 357;
constexpr int kQNLockPanelsTitle = 670;
constexpr int kQNUnlockPanelsTitle = 746;
constexpr int kQNResetAdaptersTitle = 717;
constexpr int kQNResetPrintersTitle = 721;
constexpr int kGENRedraw = 391;
constexpr int kGENHelp = 294;
constexpr int kGENExit = 272;

// A footer prompt: its key letter (none for the numbered item) and text.
struct FooterPrompt {
  int prompt;
  char (*key)();
  int message;
  void (*write)();
};

// In the order the footer writes them.
const FooterPrompt kFooterPrompts[] = {
    {PROMPT_RANGE, nullptr, kGENRange, showRangeMessage},
    {PROMPT_ADD, getAddChar, kQNAddPrinterTitle, showAddMessage},
    {PROMPT_REMOVE, getRemoveChar, kQNRemovePrinterTitle, showRemoveMessage},
    {PROMPT_REFRESH, getRefreshChar, kQNViewRefreshTitle, showRefreshMessage},
    {PROMPT_ACCEPT, getAcceptChar, kZTKAccept, showAcceptMessage},
    {PROMPT_SET_ENTRIES, getSetEntriesChar, kZTKSetEntries, showSetEntriesMessage},
    {PROMPT_DONE, getDoneChar, kZTKDone, showDoneMessage},
    {PROMPT_CANCEL, getCancelChar, kGENCancel, showCancelMessage},
    {PROMPT_YES, getYesChar, kGENYes, showYesMessage},
    {PROMPT_NO, getNoChar, kGENNo, showNoMessage},
    {PROMPT_OK, getOkChar, kGENOk, showOkMessage},
    {PROMPT_LOCK, getLockChar, kQNLockPanelsTitle, showLockMessage},
    {PROMPT_UNLOCK, getUnlockChar, kQNUnlockPanelsTitle, showUnlockMessage},
    {PROMPT_ADAPTER, getAdapterChar, kQNResetAdaptersTitle, showAdapterMessage},
    {PROMPT_PRINTER, getPrinterChar, kQNResetPrintersTitle, showPrinterMessage},
    {PROMPT_REDRAW, getReDrawChar, kGENRedraw, showReDrawMessage},
    {PROMPT_HELP, getHelpChar, kGENHelp, showHelpMessage},
    {PROMPT_EXIT, getExitChar, kGENExit, showExitMessage},
};

// "[k] text, " (the numbered item " text, ", the exit prompt, which ends the
// line, "[k] text").
void writePrompt(int prompt) {
  for (const FooterPrompt &p : kFooterPrompts) {
    if (p.prompt != prompt) continue;
    std::string text = p.key ? std::string("[") + p.key() + "] " : std::string(" ");
    text += ti::messageText(p.message);
    if (prompt != PROMPT_EXIT) text += ", ";
    wrapPutp(text.c_str());
    return;
  }
}

std::string dashes(int count) {
  return std::string(static_cast<std::size_t>(count > 0 ? count : 0), '-');
}

}  // namespace

void displayStatusLine() {
  const CharScreenHooks &hooks = charScreenHooks();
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
  for (const FooterPrompt &p : kFooterPrompts)
    if (promptIsSet(p.prompt)) p.write();
  newLine();
  if (entry)
    showStringNumberPrompt(top);
  else
    showRangePrompt();
}

void showForBackLine() {
  charHideForward();
  charHideBackward();
  const int w = getNumOfCols();
  const std::string backward = ti::messageText(kGENBackward);
  const std::string forward = ti::messageText(kGENForward);
  const int middle = static_cast<int>(backward.size() + forward.size()) + 12;
  std::string line = dashes((w - middle) / 2);
  if (getFirstViewedItem() != 0) {
    line += std::string("[") + getBackwardChar() + "] " + backward + " -";
    charShowBackward();
  } else {
    line += dashes(static_cast<int>(backward.size()) + 6);
  }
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

void showRangePrompt() { stringPutp(ti::messageText(kGENChoice).c_str(), 1); }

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
