// The prompt mask and the key letters of the prompts.
#include "Programs/quorlin/core/char/screen_state.h"

namespace {

// The prompt state shared by all the functions below: some replace the whole mask, others change
// one bit. 0x20018 is bits 3, 4 and 17.
unsigned prompt_mask = kDefaultPrompt;

}  // namespace

// The cast comes before the modulo so that a negative n also gives a shift of 0 to 31; a shift by
// the full width would be undefined. PROMPT_EXIT (17) gives 0x20000, while 33 wraps to the bit of
// prompt 1.
unsigned getPromptValue(int n) { return 1u << (static_cast<unsigned>(n) % 32u); }
unsigned getThePrompt() { return prompt_mask; }
void setPrompt(unsigned mask) { prompt_mask = mask; }
// Drops redraw, help and exit too, unlike resetThePrompt, which returns to just those three.
void clearThePrompt() { prompt_mask = 0; }
void resetThePrompt() { prompt_mask = kDefaultPrompt; }
int promptIsSet(int n) { return (prompt_mask & getPromptValue(n)) ? 1 : 0; }

// Changes one bit and keeps the others, so repeating a call does no harm. From 0x20018, turning on
// prompt 6 gives 0x20058, and turning it off gives 0x20018 again.
void setThePrompt(int n, int on) {
  if (on)
    prompt_mask |= getPromptValue(n);
  else
    prompt_mask &= ~getPromptValue(n);
}

// The letters are not unique: set entries, adapter, add and accept share 'a'. A letter names one
// prompt only while the mask holds just one of those that share it.
char getForwardChar() { return 'f'; }
char getBackwardChar() { return 'b'; }
char getReDrawChar() { return 'r'; }
char getHelpChar() { return '?'; }
char getSetEntriesChar() { return 'a'; }
char getLockChar() { return 'l'; }
char getUnlockChar() { return 'u'; }
char getAdapterChar() { return 'a'; }
char getPrinterChar() { return 'p'; }
char getAddChar() { return 'a'; }
char getRemoveChar() { return 'v'; }
char getRefreshChar() { return 'h'; }
char getYesChar() { return 'y'; }
char getNoChar() { return 'n'; }
char getOkChar() { return 'o'; }
char getExitChar() { return 'e'; }
char getCancelChar() { return 'c'; }
char getAcceptChar() { return 'a'; }
char getDoneChar() { return 'd'; }

// These pairs leave out redraw, help, yes, no, OK and exit, which change through setPrompt or
// setThePrompt.
void charShowForward() { setThePrompt(PROMPT_FORWARD, 1); }
void charHideForward() { setThePrompt(PROMPT_FORWARD, 0); }
void charShowBackward() { setThePrompt(PROMPT_BACKWARD, 1); }
void charHideBackward() { setThePrompt(PROMPT_BACKWARD, 0); }
void charShowSetEntries() { setThePrompt(PROMPT_SET_ENTRIES, 1); }
void charHideSetEntries() { setThePrompt(PROMPT_SET_ENTRIES, 0); }
void charShowLock() { setThePrompt(PROMPT_LOCK, 1); }
void charHideLock() { setThePrompt(PROMPT_LOCK, 0); }
void charShowUnlock() { setThePrompt(PROMPT_UNLOCK, 1); }
void charHideUnlock() { setThePrompt(PROMPT_UNLOCK, 0); }
void charShowAdapter() { setThePrompt(PROMPT_ADAPTER, 1); }
void charHideAdapter() { setThePrompt(PROMPT_ADAPTER, 0); }
void charShowPrinter() { setThePrompt(PROMPT_PRINTER, 1); }
void charHidePrinter() { setThePrompt(PROMPT_PRINTER, 0); }
void charShowAdd() { setThePrompt(PROMPT_ADD, 1); }
void charHideAdd() { setThePrompt(PROMPT_ADD, 0); }
void charShowRemove() { setThePrompt(PROMPT_REMOVE, 1); }
void charHideRemove() { setThePrompt(PROMPT_REMOVE, 0); }
void charShowRefresh() { setThePrompt(PROMPT_REFRESH, 1); }
void charHideRefresh() { setThePrompt(PROMPT_REFRESH, 0); }
void charShowRange() { setThePrompt(PROMPT_RANGE, 1); }
void charHideRange() { setThePrompt(PROMPT_RANGE, 0); }
void charShowCancel() { setThePrompt(PROMPT_CANCEL, 1); }
void charHideCancel() { setThePrompt(PROMPT_CANCEL, 0); }
void charShowAccept() { setThePrompt(PROMPT_ACCEPT, 1); }
void charHideAccept() { setThePrompt(PROMPT_ACCEPT, 0); }
void charShowDone() { setThePrompt(PROMPT_DONE, 1); }
void charHideDone() { setThePrompt(PROMPT_DONE, 0); }
