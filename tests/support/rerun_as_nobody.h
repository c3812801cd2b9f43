// For the cases that check what an unprivileged user may do: the case, run
// as root, runs itself again in a new process of the same test binary as
// nobody.
#pragma once

#include <string>

namespace testsupport {

// Runs the running test case again under setpriv with the user and group
// ids of nobody (65534) and no supplementary groups, with the "NAME=value"
// entry env added to its environment, by which the case knows it runs
// there; fails the case here unless it passes there. Needs root.
void rerun_as_nobody(const std::string &env);

}  // namespace testsupport
