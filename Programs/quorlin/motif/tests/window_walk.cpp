/*
 * Drives the running client from outside through its X windows: it finds the shells by instance
 * name, reads the main shell's widget tree and sends clicks and keys. waitForMainWindow comes
 * first, since it sets the shell that tree() reads for the lookups. Each look takes a fresh tree,
 * and the waiting methods repeat it until the wanted widgets appear or the time runs out.
 */
#include "Programs/quorlin/motif/tests/window_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/wait_until.h"
#include "tests/support/x_blackbox.h"

namespace walk {

using testsupport::WidgetRecord;

namespace {

constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr int kShellLimitMs = 60000;
// A list table's row: the choice button, the label and the description,
// each a button.
constexpr size_t kListColumns = 3;

}  // namespace

void installWindowTree(const testsupport::TempRoot &root, const testsupport::ToolTreeFiles &files) {
  testsupport::installToolTree(root, files);
  // Copied after the tool tree is installed: copy_file makes no directories, and throws if the
  // target exists.
  std::filesystem::copy_file(QUORLIN_SOURCE_DIR "/Programs/quorlin/motif/data/Quorlin",
                             root.path("/usr/quorlin/etc/catalogs/C/Quorlin"));
}

void WindowWalk::waitForMainWindow() {
  const auto shells = testsupport::find_windows(display_, "shellWindow", kShellLimitMs,
                                                testsupport::WindowKey::Instance);
  ASSERT_EQ(shells.size(), 1u);
  shell_ = shells[0];
}

// The shell comes back through a reference because ASSERT_ macros need a function returning void.
// A failed assertion leaves only this function, so callers must check for it before going on.
void WindowWalk::waitForShell(const std::string &instance, unsigned long &shell) const {
  const auto shells = testsupport::find_windows(display_, instance, kShellLimitMs,
                                                testsupport::WindowKey::Instance);
  ASSERT_EQ(shells.size(), 1u) << instance;
  shell = shells[0];
  ASSERT_TRUE(
      testsupport::wait_until([&] { return testsupport::viewable(display_, shell); }, kFormLimit))
      << instance;
}

Widgets WindowWalk::tree() const {
  // An unreadable tree counts as empty, so a polling caller simply tries again.
  return testsupport::widget_tree(display_, shell_).value_or(Widgets{});
}

std::vector<Shown> WindowWalk::inForm(const Widgets &widgets, const std::string &className) const {
  std::vector<Shown> found;
  for (const WidgetRecord &widget : widgets) {
    if (!widget.under("workArea") || widget.className != className || widget.window <= 2) continue;
    if (!testsupport::viewable(display_, widget.window)) continue;
    const auto where = testsupport::window_geometry(display_, widget.window);
    // A window without a geometry, such as one destroyed since the tree was read, is left out.
    if (where) found.push_back({widget.window, where->x, where->y});
  }
  // Reading order, top to bottom and then left to right: (200,10), (10,40), (10,10) becomes
  // (10,10), (200,10), (10,40).
  std::sort(found.begin(), found.end(),
            [](const Shown &a, const Shown &b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return found;
}

// Waits for exactly count widgets, not at least that many. On a timeout the last look is returned,
// so callers must check the size.
std::vector<Shown> WindowWalk::waitForForm(const std::string &className, size_t count) const {
  std::vector<Shown> found;
  testsupport::wait_until(
      [&] {
        found = inForm(tree(), className);
        return found.size() == count;
      },
      kFormLimit, kPoll);
  return found;
}

std::vector<Shown> WindowWalk::waitForList(size_t rows) const {
  const std::vector<Shown> buttons = waitForForm("XmPushButton", kListColumns * rows);
  std::vector<Shown> first;
  // Two rows give six sorted buttons, and 0 and 3 are the choice buttons; this needs the buttons
  // of a row to share one y.
  for (size_t i = 0; i < buttons.size(); i += kListColumns) first.push_back(buttons[i]);
  return first;
}

bool WindowWalk::waitForWorkAreaWidget(const std::string &name) const {
  return testsupport::wait_until(
      [&] {
        const Widgets widgets = tree();
        return std::any_of(widgets.begin(), widgets.end(), [&](const WidgetRecord &widget) {
          // Being in the tree is enough here; unlike inForm, this doesn't ask whether the window
          // is viewable.
          return widget.under("workArea") && widget.name() == name;
        });
      },
      kFormLimit, kPoll);
}

// Looks once without waiting, so the button must already be shown when press() is called.
std::optional<unsigned long> WindowWalk::actionButton(const std::string &name) const {
  for (const WidgetRecord &widget : tree())
    if (widget.under("actionBar") && widget.name() == name &&
        testsupport::viewable(display_, widget.window))
      return widget.window;
  return std::nullopt;
}

void WindowWalk::press(const std::string &name) const {
  const auto button = actionButton(name);
  ASSERT_TRUE(button) << name << " is not shown";
  ASSERT_TRUE(testsupport::click(display_, *button));
}

void WindowWalk::typeInto(unsigned long field, const std::string &text) const {
  ASSERT_TRUE(testsupport::click(display_, field));
  // In a Motif text field this selects everything, so the typed text replaces the old; Tab then
  // moves the focus on.
  testsupport::keys(display_, {"ctrl+slash"});
  testsupport::type_text(display_, text);
  testsupport::keys(display_, {"Tab"});
}

void WindowWalk::fileMenu(const std::string &mnemonic) const {
  // F10 goes to the menu bar, Return opens its first menu and the mnemonic picks the entry.
  testsupport::keys(display_, {"F10", "Return", mnemonic});
}

}  // namespace walk
