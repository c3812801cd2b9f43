// A tool's Motif window on a private X server, walked from outside its
// process as a person does: the widgets found by their names and classes
// through the toolkit's resource-editor protocol, the mouse on buttons and
// fields and the keyboard through xdotool. The waits end as soon as the
// window shows what they wait for.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"
#include "tests/support/tool_tree.h"
#include "tests/support/x_widgets.h"

namespace walk {

using Widgets = std::vector<testsupport::WidgetRecord>;

// A loaded machine may take long to start an instrumented client.
constexpr auto kFormLimit = std::chrono::seconds(60);

// The tools' installation tree with the resource file of the language "C"
// that their window reads.
void installWindowTree(const testsupport::TempRoot &root, const testsupport::ToolTreeFiles &files);

// A widget on the screen: its window and where it is.
struct Shown {
  unsigned long window = 0;
  int x = 0;
  int y = 0;
};

class WindowWalk {
 public:
  explicit WindowWalk(std::string display) : display_(std::move(display)) {}

  // Waits for the client's main window ("shellWindow"); fails the test when
  // there is not exactly one.
  void waitForMainWindow();
  // The one shell of instance name, once it is on the screen.
  void waitForShell(const std::string &instance, unsigned long &shell) const;

  Widgets tree() const;
  // The viewable widgets of the form in the work area of kind className,
  // top to bottom, then left to right.
  std::vector<Shown> inForm(const Widgets &widgets, const std::string &className) const;
  // Waits for a form whose work area shows count widgets of className.
  std::vector<Shown> waitForForm(const std::string &className, size_t count) const;
  // Waits for a list table of rows rows; the button at the left of each.
  std::vector<Shown> waitForList(size_t rows) const;
  // Waits for a widget of the work area named name.
  bool waitForWorkAreaWidget(const std::string &name) const;

  // The action bar's button name, when it is shown.
  std::optional<unsigned long> actionButton(const std::string &name) const;
  void press(const std::string &name) const;
  // Types text into a field in place of what it holds, as a person does
  // who selects it all first (the text's select-all key, Ctrl+/), and leaves
  // it as Tab does, which checks the value. The End key does not serve: in
  // the work area's scrolled window it scrolls the view, and the cursor
  // stays where the click put it.
  void typeInto(unsigned long field, const std::string &text) const;
  // Opens the File menu from the keyboard (F10, then Return on its first
  // entry) and chooses the entry of mnemonic.
  void fileMenu(const std::string &mnemonic) const;

  const std::string &display() const { return display_; }

 private:
  std::string display_;
  unsigned long shell_ = 0;
};

}  // namespace walk
