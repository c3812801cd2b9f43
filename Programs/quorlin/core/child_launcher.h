// Starting a program beside the client that the client never waits for: a
// menu's companion program, a settings tool, the user's web browser. The
// program runs in a grandchild (the child between ends at once and is
// reaped here), so no zombie stays behind and no SIGCHLD setting disturbs
// the waits of the core; the grandchild gives up any raised user and group
// ids, keeps only its standard descriptors and is started with an argument
// vector, never through a shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ChildProgram {
  // words[0] is the program's path and its argument 0.
  std::vector<std::string> words;
  // Written to standard output by the grandchild before the exec; may be
  // empty.
  std::string notice;
  // The grandchild's report after a failed exec; it then ends with
  // failStatus.
  std::function<void()> failed;
  int failStatus = 1;
};

// Starts the program; false after "Could not fork a child process.\n" on
// standard error, when no child could be made.
bool launchDetached(const ChildProgram &program);
