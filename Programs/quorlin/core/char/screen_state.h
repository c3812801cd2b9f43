// What the current character screen accepts: the prompt mask (which action
// keys are active, with their letters and footer texts), the valid-input list
// (which number picks the item at each position) and the help being shown.
// Each screen sets these up when it is first drawn; the footer and the input
// read them.
#pragma once

struct darray;

// Prompt numbers: bit n of the prompt mask is prompt n.
enum Prompt : int {
  PROMPT_FORWARD = 1,
  PROMPT_BACKWARD = 2,
  PROMPT_REDRAW = 3,
  PROMPT_HELP = 4,
  PROMPT_SET_ENTRIES = 5,
  PROMPT_LOCK = 6,
  PROMPT_UNLOCK = 7,
  PROMPT_ADAPTER = 8,
  PROMPT_PRINTER = 9,
  PROMPT_ADD = 10,
  PROMPT_REMOVE = 11,
  PROMPT_REFRESH = 12,
  PROMPT_RANGE = 13,
  PROMPT_YES = 14,
  PROMPT_NO = 15,
  PROMPT_OK = 16,
  PROMPT_EXIT = 17,
  PROMPT_CANCEL = 18,
  PROMPT_ACCEPT = 19,
  PROMPT_DONE = 20,
};

// Redraw, help and exit: the mask at start and after every reset.
constexpr unsigned kDefaultPrompt = 0x20018;

// The mask.
unsigned getPromptValue(int n);  // 1 shifted left by n modulo 32
unsigned getThePrompt();
void setPrompt(unsigned mask);
void clearThePrompt();
void resetThePrompt();
void setThePrompt(int n, int on);
// 1 when prompt n is active.
int promptIsSet(int n);

// The key letter of each prompt that has one.
char getForwardChar();
char getBackwardChar();
char getReDrawChar();
char getHelpChar();
char getSetEntriesChar();
char getLockChar();
char getUnlockChar();
char getAdapterChar();
char getPrinterChar();
char getAddChar();
char getRemoveChar();
char getRefreshChar();
char getYesChar();
char getNoChar();
char getOkChar();
char getExitChar();
char getCancelChar();
char getAcceptChar();
char getDoneChar();

// Showing and hiding the prompts that screens switch one by one.
void charShowForward();
void charHideForward();
void charShowBackward();
void charHideBackward();
void charShowSetEntries();
void charHideSetEntries();
void charShowLock();
void charHideLock();
void charShowUnlock();
void charHideUnlock();
void charShowAdapter();
void charHideAdapter();
void charShowPrinter();
void charHidePrinter();
void charShowAdd();
void charHideAdd();
void charShowRemove();
void charHideRemove();
void charShowRefresh();
void charHideRefresh();
void charShowRange();
void charHideRange();
void charShowCancel();
void charHideCancel();
void charShowAccept();
void charHideAccept();
void charShowDone();
void charHideDone();

// The valid-input list: word 0 the count, then the number shown at each item
// position (0: the item cannot be picked). setValidInputs(size) frees the
// previous list and makes a zero-filled one of count size - 1; null when
// memory ran out.
int *setValidInputs(int size);
int *getValidInputs();
// The count, or -1 while there is no list.
int validInputCount();
// The number at an item position; 0 outside the list.
int validInputAt(int position);

// The help text now shown (the record of a help node), or null.
void setInHelp(darray *help);
darray *getInHelp();
