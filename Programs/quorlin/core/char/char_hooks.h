// What the character front end's drawing layer needs from the rest of the
// client: the display mode, the about text, the node now shown and how to
// show a node, the help and printer screens it redraws after a window-size
// change, and the column widths of the form being drawn.
//
// Every hook starts as a stand-alone version (the display mode kept here, no
// about text, no top node, nothing drawn, widths 0), so the layer runs on its
// own; the client installs its versions once at start-up.
#pragma once

#include <signal.h>

struct NodePtr;
struct darray;

namespace char_screen {

// The display modes this layer draws in.
constexpr int kCharacterMode = 2;  // a terminal with a usable description
constexpr int kLineMode = 3;       // no usable description or too small

}  // namespace char_screen

struct CharScreenHooks {
  int (*getDisplayMode)();
  void (*setToDisplayMode)(int mode);
  const char *(*getAboutMessage)();  // lines ending in "\n"; null for none
  NodePtr *(*getTopNode)();          // the form engine's top node, or null
  void (*display)(NodePtr *node);    // draws a node by the display mode
  void (*displayCharHelp)(darray *help);
  // The printer screens of the client under its own name: the operator
  // panel when one is shown, else the printer status lines.
  void (*redrawPrinterScreen)();
  int (*getTitleWidth)();
  int (*getLabelWidth)();
  int (*getAllStatic)();  // 1 when every row of the form is static
  // The client's signals, whose handlers only record them: blocked with the
  // window-size signal until a wait for a key begins, so that none slips in
  // before the wait, and acted on (the client leaves there) before each wait
  // and when one ended it. Stand-alone: none.
  const sigset_t *(*waitSignals)();
  void (*serviceSignals)();
};

// Replaces every hook; a null member keeps the stand-alone version.
void setCharScreenHooks(const CharScreenHooks &hooks);
const CharScreenHooks &charScreenHooks();
