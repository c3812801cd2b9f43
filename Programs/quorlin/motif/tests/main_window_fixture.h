// The main window of a test binary, built once on its private X server.
#pragma once

namespace mainwindow {

// Builds the window under the binary's program name on the first call.
void buildOnce();

}  // namespace mainwindow
