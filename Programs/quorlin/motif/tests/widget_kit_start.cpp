// The widget kit's and the menus' tests start the client under its own name.
#include "Programs/quorlin/motif/tests/x_start_fixture.h"

namespace xstart {

StartOptions startOptions() { return {{"quorlin"}, true, true}; }

}  // namespace xstart
