/*
 * Collects a line key by key on a raw terminal, checks a key against the node before echoing it,
 * and gives the line its meaning on Enter. A single character is tried as an action key first,
 * then as a number or field value. Results travel through shared state: the node status, a list's
 * current item, a pushed menu child or setCurrentNumber(). readAnswer() repeats until
 * finishedInput() returns 1, drawing the screen again after a refusal. mainCharacterLoop() then
 * accepts or cancels, while the printer screens run the same checks from a loop of their own.
 */
#include "Programs/quorlin/core/char/input.h"

#include <cctype>
#include <cstdlib>

#include "Programs/quorlin/core/char/charquor.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/printer_forms.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/help_file.h"
#include "Programs/quorlin/core/nextfunctions.h"
#include "Programs/quorlin/core/start.h"
#include "datamodel/darray.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"

namespace {

// Dropped without a bell where it is not the terminal's erase key.
constexpr int kDelete = 127;
// Help, errors and statics take a key letter or a short word.
constexpr int kShortAnswer = 3;
constexpr int kYesNoQuestion = 4;
constexpr int kQuestion = 3;
// Actions from this prompt up (yes, no, OK, exit, cancel, accept, done)
// finish the answer; the ones below leave the screen waiting.
constexpr int kFinishingPrompt = PROMPT_YES;

// The help screen's node while help is shown.
NodePtr help_screen{nullptr, NODE_HELP, nullptr};

// The order in which an active key's letter is looked up: where several
// prompts share a letter, the first active one wins.
struct ActionKey {
  int prompt;
  // Called at each lookup, so the letter is the one in force at that moment.
  char (*key)();
};
const ActionKey kActionKeys[] = {
    {PROMPT_ACCEPT, getAcceptChar},
    {PROMPT_CANCEL, getCancelChar},
    {PROMPT_SET_ENTRIES, getSetEntriesChar},
    {PROMPT_DONE, getDoneChar},
    {PROMPT_EXIT, getExitChar},
    {PROMPT_HELP, getHelpChar},
    {PROMPT_BACKWARD, getBackwardChar},
    {PROMPT_FORWARD, getForwardChar},
    {PROMPT_REDRAW, getReDrawChar},
    {PROMPT_YES, getYesChar},
    {PROMPT_NO, getNoChar},
    {PROMPT_OK, getOkChar},
    {PROMPT_LOCK, getLockChar},
    {PROMPT_UNLOCK, getUnlockChar},
    {PROMPT_ADAPTER, getAdapterChar},
    {PROMPT_PRINTER, getPrinterChar},
    {PROMPT_ADD, getAddChar},
    {PROMPT_REMOVE, getRemoveChar},
    {PROMPT_REFRESH, getRefreshChar},
};

// The cast keeps bytes from 0x80 up inside the range std::tolower() accepts.
int lowered(int c) { return std::tolower(static_cast<unsigned char>(c)); }

bool picksByNumber(const NodePtr *node) {
  switch (node->type) {
    case NODE_MENU:
    case NODE_LIST:
    case NODE_EXISTING_LIST:
    case NODE_PANEL:
    case NODE_STATUS_LINES:
      return true;
    default:
      return false;
  }
}

bool isField(const NodePtr *node) { return node->type == NODE_STRING || node->type == NODE_NUMBER; }

int errorKind(const NodePtr *node) {
  const auto *error = static_cast<const ErrorNode *>(node->record);
  return node->type == NODE_ERROR && error ? error->kind : 0;
}

int digitsOf(int count) {
  // 9 gives 1, 10 gives 2 and 120 gives 3; a count of 0 still gives 1.
  int digits = 1;
  for (; count >= 10; count /= 10) ++digits;
  return digits;
}

void write(const std::string &answer) { stringPutp(answer.c_str(), 1); }

// The screen the answer is typed on, drawn again with the answer after it.
void redraw(NodePtr *node, const std::string &answer) {
  reDisplay(node);
  write(answer);
}

// The node the answer is for: the help screen while help is shown.
NodePtr *answeredNode() {
  if (darray *help = getInHelp()) {
    help_screen.record = help;
    return &help_screen;
  }
  return getTopNode();
}

bool readingSkipped(NodePtr *node) {
  // The first input is read even if a node was just pushed, but not while a menu item is being
  // entered.
  if (getFirstTime() && !getInMenuItem()) return false;
  return (getInMenuItem() && node && node->type == NODE_MENU) || getJustPushed();
}

void readAnswer(NodePtr *node) {
  int limit = answerLimit(node);
  std::string answer = fillInAnswer(node);
  write(answer);
  const int erase = make_term_raw();
  for (;;) {
    const int key = tiReadKey();
    if (key < 0) {
      // Nothing more will be typed: the tool ends as on its exit key.
      make_term_cooked();
      cleanUpAndExit(0);
    }
    if (key == '\n' || key == '\r') {
      newLine();
      // Worked out before finishedInput(), which runs the action and empties the answer.
      const bool applies =
          answer.size() == 1 && checkForValidActions(answer[0]) == PROMPT_SET_ENTRIES;
      if (finishedInput(answer, node)) break;
      // Apply sends the settings menu and closes it: the answer goes on
      // with the node now on top.
      if (applies) {
        node = answeredNode();
        limit = answerLimit(node);
      }
      redraw(node, answer);
    } else if (erase != 0 && key == erase) {
      // backSpaceChar() handles the screen and returns the new length; the string is cut to match
      // it.
      answer.resize(static_cast<std::size_t>(backSpaceChar(static_cast<int>(answer.size()))));
    } else if (static_cast<int>(answer.size()) >= limit || !charOkForNode(node, key, answer)) {
      if (key != kDelete) ringBell();
    } else {
      answer += static_cast<char>(key);
      write(std::string(1, static_cast<char>(key)));
    }
  }
  if (node && node->type == NODE_ERROR) resetThePrompt();
  make_term_cooked();
  charHideForward();
  charHideBackward();
}

// The text a field holds now.
std::string currentValue(const NodePtr *node) {
  const char *text = nullptr;
  if (node->type == NODE_STRING)
    text = static_cast<const StringNode *>(node->record)->value;
  else if (node->type == NODE_NUMBER)
    text = static_cast<const NumberNode *>(node->record)->valueText;
  return text ? text : "";
}

bool fieldAccepts(NodePtr *node, std::string &answer) {
  // A refused text is replaced by the value the field still holds, so the redrawn line shows that
  // value and not the typed one.
  if (!validateResultString(node->record, node->type, answer.c_str())) {
    answer = currentValue(node);
    return false;
  }
  // This check gets the record and not the answer, so it has to follow the step above. If it
  // refuses, the typed text stays for editing.
  return validateValidationFunctions(node->record, node->type) != 0;
}

}  // namespace

int answerLimit(NodePtr *node) {
  if (!node) return kShortAnswer;
  if (node->type == NODE_MENU || node->type == NODE_LIST || node->type == NODE_EXISTING_LIST)
    return digitsOf(validInputCount());
  if (isField(node)) return getMaxString(node);
  return kShortAnswer;
}

void getCharacterInput() {
  NodePtr *node = answeredNode();
  // Nothing is read or changed here, so the caller goes on with the node status it already had.
  if (readingSkipped(node)) return;
  readAnswer(node);
}

void readOwnAnswer(NodePtr *node) { readAnswer(node); }

int finishedInput(std::string &answer, NodePtr *node) {
  if (answer.size() == 1) {
    // Actions come before values, so a one-character answer reaches the checks below only if it is
    // no active key.
    const int prompt = setWhichAction(answer[0]);
    if (prompt >= kFinishingPrompt) return 1;
    if (prompt != 0) {
      answer.clear();
      return 0;
    }
  }
  bool accepted = false;
  if (node && node->record) {
    if (picksByNumber(node))
      accepted = validateEntry(answer.c_str(), node) != 0;
    else if (isField(node))
      accepted = fieldAccepts(node, answer);
  }
  if (accepted) {
    // An accepted number or value leaves the same state as the Yes and Accept keys, so the main
    // loop treats them alike.
    SetNodeStatus(1);
    setInMenuItem(0);
    return 1;
  }
  ringBell();
  return 0;
}

int charOkForNode(NodePtr *node, int c, const std::string &answer) {
  if (answer.empty()) return checkForValidActions(c) != 0 || charOk(node, c);
  // An action letter must stand alone: on a menu "h" may be typed first, but "h2" is refused at
  // the 2. Checking the first character once is enough, as later ones have passed charOk()
  // themselves.
  if (answer.size() == 1 && !charOk(node, static_cast<unsigned char>(answer[0]))) return 0;
  return charOk(node, c);
}

int charOk(NodePtr *node, int c) {
  if (!node) return 0;
  if (picksByNumber(node)) return std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
  switch (node->type) {
    case NODE_STRING: {
      const auto *field = static_cast<const StringNode *>(node->record);
      return field ? isValidChar(c, field->validType, field->includeSet, field->excludeSet) : 0;
    }
    case NODE_NUMBER:
      return isValidChar(c, VALID_DIGITS, nullptr, nullptr);
    case NODE_ERROR: {
      const int kind = errorKind(node);
      const int key = lowered(c);
      if (kind == kYesNoQuestion)
        return key == lowered(getYesChar()) || key == lowered(getNoChar());
      if (kind == kQuestion) return key == lowered(getYesChar());
      // The other kinds take no value characters; their keys, such as OK, get in as active actions
      // through charOkForNode().
      return 0;
    }
    default:
      return 0;
  }
}

int checkForValidActions(int c) {
  const int key = lowered(c);
  for (const ActionKey &action : kActionKeys)
    if (promptIsSet(action.prompt) && lowered(action.key()) == key) return action.prompt;
  return 0;
}

int setWhichAction(int c) {
  const int prompt = checkForValidActions(c);
  switch (prompt) {
    case PROMPT_FORWARD:
      pageForward();
      break;
    case PROMPT_BACKWARD:
      pageBackward();
      break;
    case PROMPT_HELP:
      // Help may read an answer of its own, and readAnswer() leaves the terminal cooked when it
      // ends. Raw mode is therefore set again for the answer still in progress.
      make_term_cooked();
      FindHelp(nullptr, nullptr);
      make_term_raw();
      break;
    case PROMPT_SET_ENTRIES:
      if (NextFunction apply = getNextFunct("set_menu()")) apply(0, 0, 0);
      break;
    case PROMPT_YES:
    case PROMPT_OK:
    case PROMPT_ACCEPT:
    case PROMPT_DONE:
      SetNodeStatus(1);
      setInMenuItem(0);
      break;
    case PROMPT_NO:
    case PROMPT_CANCEL:
      // The menu-item flag is left alone here, unlike in the accepting case above.
      SetNodeStatus(0);
      break;
    case PROMPT_EXIT:
      cleanUpAndExit(0);
    case PROMPT_LOCK:
    case PROMPT_UNLOCK:
    case PROMPT_ADAPTER:
    case PROMPT_PRINTER:
    case PROMPT_ADD:
    case PROMPT_REMOVE:
    case PROMPT_REFRESH:
      printerScreenAction(prompt);
      break;
    default:
      // Redraw: the unfinished answer draws the screen again.
      break;
  }
  return prompt;
}

int validateEntry(const char *answer, NodePtr *node) {
  // An empty answer picks nothing, so Enter alone is refused on a numbered screen.
  if (!answer || !*answer || !node || validInputCount() <= 0) return 0;
  char *end = nullptr;
  const long number = std::strtol(answer, &end, 10);
  // The whole text must be a number: "12x" stops at the x. 0 is refused because it fills the slots
  // of rows that can't be picked.
  if (*end != '\0' || number <= 0) return 0;
  // What counts is the position of the number, not its value: with valid numbers 0, 4, 9 an answer
  // of 9 gives position 2. Should a number occur twice, the first one is taken.
  for (int position = 0; position < validInputCount(); ++position) {
    if (validInputAt(position) != number) continue;
    if (node->type == NODE_MENU) {
      auto *menu = static_cast<MenuNode *>(node->record);
      if (position >= menu->count) return 0;
      // The pick counts only if the child could be pushed; otherwise the answer is refused and the
      // menu stays.
      return pushMenuStack(&menu->children[position]) == 0 ? 1 : 0;
    }
    if (node->type == NODE_STATUS_LINES) {
      setCurrentNumber(position);
      return 1;
    }
    if (node->type == NODE_PANEL) {
      // Buttons are counted from 1, to match the code list, whose word 0 is the count.
      setCurrentNumber(position + 1);
      return 1;
    }
    if (node->type == NODE_LIST || node->type == NODE_EXISTING_LIST) {
      auto *list = static_cast<ListNode *>(node->record);
      if (position >= list->count) return 0;
      list->current = position;
      return 1;
    }
    return 0;
  }
  return 0;
}

int backSpaceChar(int length) {
  // Nothing is erased on screen at length 0, which protects the prompt in front of the answer.
  if (length <= 0) {
    ringBell();
    return 0;
  }
  backSpace();
  return length - 1;
}

int getMaxString(NodePtr *node) {
  if (!node || !node->record) return 0;
  if (node->type == NODE_STRING) return static_cast<const StringNode *>(node->record)->maxLength;
  if (node->type == NODE_NUMBER) return static_cast<const NumberNode *>(node->record)->width;
  return 0;
}

std::string fillInAnswer(NodePtr *node) {
  return node && node->record && isField(node) ? currentValue(node) : std::string();
}

void mainCharacterLoop() {
  display(getTopNode());
  setFirstTime(1);
  for (;;) {
    getCDisplayInput();
    // Any status other than 1 cancels, so a reading that was skipped acts on the status set
    // earlier.
    if (GetNodeStatus() == 1)
      acceptNode();
    else
      cancelNode();
    setFirstTime(0);
  }
}
