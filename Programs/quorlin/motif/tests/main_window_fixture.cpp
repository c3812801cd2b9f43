/*
 * Gives the tests of one binary a single main window: the X environment is started first, the
 * first call of buildOnce() builds the window and handles its pending events, and later calls
 * return at once.
 */
#include "Programs/quorlin/motif/tests/main_window_fixture.h"

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "tests/support/x_client.h"

namespace mainwindow {

namespace {

// The binary's one X start-up, registered before main.
[[maybe_unused]] xstart::Environment &started = xstart::environment();

}  // namespace

void buildOnce() {
  static bool built = false;
  if (built) return;
  built = true;
  char program[] = MAIN_WINDOW_PROGRAM;
  char *argv[] = {program, nullptr};
  setupMotifWindow(1, argv);
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
}

}  // namespace mainwindow

namespace xstart {

StartOptions startOptions() { return {{MAIN_WINDOW_PROGRAM}, true, true}; }

}  // namespace xstart
