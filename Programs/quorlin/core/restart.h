// Starting the client again after the management server restarted: the same
// tool against the same server, after which this run ends.
#pragma once

#include <string>
#include <vector>

// The arguments of the new run after its program name: in the Motif mode
// flag, "-S", server, "-display", display; otherwise "-C", flag, "-S",
// server; flag is "-D" for lsztkprt and chztkprt and "" for the others.
std::vector<std::string> restartArguments(int tool, bool motif, const std::string &server,
                                          const std::string &displayName);
// The next function "restart()": starts the new run (waited for outside the
// Motif mode), then ends this one with status -2.
[[noreturn]] void restart();
