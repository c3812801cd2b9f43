// The widget tree of a running Xt client, read from outside its process
// through the toolkit's resource-editor protocol (editres), which every
// Motif shell answers: what a black-box test needs to find a button or a
// field by its widget name and press or type into it as a person does.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct WidgetRecord {
  // The widget names from the application shell down to this widget.
  std::vector<std::string> path;
  std::string className;
  // Its window; 0 when it is not realized, 2 for an object without one (a
  // gadget).
  unsigned long window = 0;

  const std::string &name() const { return path.back(); }
  // Whether name stands among the widget's ancestors (or is its own).
  bool under(const std::string &name) const;
};

// Every widget of the client that owns shellWindow (a shell's window), in
// the toolkit's order (parents before children); none when the client does
// not answer within timeout_ms.
std::optional<std::vector<WidgetRecord>> widget_tree(const std::string &display,
                                                     unsigned long shellWindow,
                                                     int timeout_ms = 10000);

// Whether a window is mapped and all its ancestors are (xwininfo's
// "IsViewable").
bool viewable(const std::string &display, unsigned long window);

// Presses and releases mouse button 1 in the middle of window (xdotool).
// False when the window is gone.
bool click(const std::string &display, unsigned long window);

// Sends keys (xdotool key names, "Tab", "Return", "alt+f") to the focus.
void keys(const std::string &display, const std::vector<std::string> &names);
// Types text where the keyboard focus is (xdotool type).
void type_text(const std::string &display, const std::string &text);

}  // namespace testsupport
