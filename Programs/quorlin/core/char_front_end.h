// The character front end as the core reaches it: the renderers of the
// character forms and printer screens, the form controls of their footer,
// the terminal's set-up and end, the two input readers and the two main
// loops. The character front end installs its functions at start-up; a
// member left null does nothing (returns 0), so the core runs, and tests
// record the calls, before every screen exists.
#pragma once

struct MenuNode;
struct ListNode;
struct StringNode;
struct NumberNode;
struct ErrorNode;
struct StaticNode;
struct NodePtr;
struct NodeArray;

struct CharFrontEnd {
  // Renderers, each given the node's record (charQueueError the node itself).
  void (*charParseMenu)(MenuNode *menu);
  void (*charHelp)(void *help);
  void (*charSCList)(ListNode *list);
  void (*charString)(StringNode *node);
  void (*charNumber)(NumberNode *node);
  void (*charError)(ErrorNode *node);
  void (*charStatic)(StaticNode *node);
  void (*chDisplayOpPanel)();
  void (*charPrinterStatusLines)(NodeArray *printers);
  void (*charQueueError)(NodePtr *node);

  // Form controls of the footer.
  void (*charShowAccept)();
  void (*charHideAccept)();
  void (*charShowCancel)();
  void (*charHideCancel)();
  void (*charShowDone)();
  void (*charHideDone)();
  void (*charShowSetEntries)();
  void (*charHideSetEntries)();
  void (*charShowAdd)();
  void (*charShowRemove)();
  void (*charShowRefresh)();

  // The terminal. setupCharWindow falls back to the line mode itself.
  void (*setupCharWindow)();
  int (*pressAnyKey)();
  void (*cleanUpCharacterDisplay)();
  void (*turnCursorOn)();

  // Input: one answer for the top node (tools), or on a screen of the client
  // under its own name.
  void (*getCharacterInput)();
  void (*getQuorCharInput)();

  // Main loops; neither returns.
  void (*mainCharacterLoop)();
  void (*mainQuorCharLoop)();
};

// Installs the character front end's functions that exist, and gives the
// character front end the client's state (display mode, top node, display,
// about text, signals).
void installCharFrontEnd();

// Replaces the whole table.
void setCharFrontEnd(const CharFrontEnd &frontEnd);
// The installed table (all null until one is installed).
const CharFrontEnd &charFrontEnd();
