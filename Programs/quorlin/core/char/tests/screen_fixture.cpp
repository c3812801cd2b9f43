/*
 * Gives each test a fresh terminal layer and answers its hooks from the test's ClientSide. The
 * hooks are plain functions without a context argument, so they reach the running test through
 * side, which SetUp sets and TearDown clears; one Screen can be active at a time.
 */
#include "Programs/quorlin/core/char/tests/screen_fixture.h"

#include <cstdlib>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_test_seams.h"

namespace chartest {

namespace {

ClientSide *side = nullptr;

const char *about() { return side->about.c_str(); }
NodePtr *topNode() { return side->top; }
int titleWidth() { return side->titleWidth; }
int labelWidth() { return side->labelWidth; }
int allStatic() { return side->allStatic; }
void drawHelp(darray *) { side->drawn += "help "; }
void drawNode(NodePtr *) { side->drawn += "top "; }
void drawPrinters() { side->drawn += "printers "; }

}  // namespace

void Screen::SetUp() {
  side = &client;
  CharScreenHooks hooks{};
  hooks.getAboutMessage = about;
  hooks.getTopNode = topNode;
  hooks.getTitleWidth = titleWidth;
  hooks.getLabelWidth = labelWidth;
  hooks.getAllStatic = allStatic;
  hooks.displayCharHelp = drawHelp;
  hooks.display = drawNode;
  hooks.redrawPrinterScreen = drawPrinters;
  setCharScreenHooks(hooks);
  useTerminal("tmux-256color", 80, 24);
}

void Screen::TearDown() {
  // The capture ends first, since out is destroyed with the fixture.
  tiCaptureOutput(nullptr);
  setCharScreenHooks({});
  setInHelp(nullptr);
  side = nullptr;
}

void Screen::useTerminal(const char *term, int cols, int lines) {
  // The environment must be set before setupCharWindow, and the output cleared last, so that a
  // test's first take() holds nothing from the set-up.
  setenv("TERM", term, 1);
  setenv("COLUMNS", std::to_string(cols).c_str(), 1);
  setenv("LINES", std::to_string(lines).c_str(), 1);
  tiCaptureOutput(&out);
  setupCharWindow();
  SetAttribute(ATTRIBUTE_NORMAL);
  resetRow();
  resetCol();
  setFirstViewedItem(0);
  setLastViewedItem(0);
  setTotalItemsViewed(0);
  resetThePrompt();
  out.clear();
}

std::string Screen::take() {
  std::string taken;
  taken.swap(out);
  return taken;
}

// Adds whole patterns, then cuts the excess. With n above 0 the pattern must not be empty, or the
// loop would not end.
std::string filled(const std::string &pattern, int n) {
  std::string text;
  while (static_cast<int>(text.size()) < n) text += pattern;
  text.resize(static_cast<std::size_t>(n));
  return text;
}

}  // namespace chartest
