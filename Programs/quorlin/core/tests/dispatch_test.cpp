// The dispatch of the tools' command lines: the display mode of the parser,
// ztkprt's row, which opens its menu with rewinding allowed, and a maker's,
// whose end ends the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tests/form_trees.h"
#include "datamodel/nodes.h"
#include "tests/support/in_child.h"

namespace {

// The state after the parser of the tool named program: display mode,
// operation, saved tool index, rewind flag and the top node.
std::string parsedAs(const char *program) {
  auto result = testsupport::in_child([&] {
    std::string name = program;
    std::vector<char *> argv = {name.data(), nullptr};
    // As at start-up, whatever earlier tests left in this process.
    setOkToRewind(0);
    setCurrentlyExecuting(0);
    setupCharClient(argv.data());
    initFormStacks();
    setMainNode(testsupport::engineMainTree());
    setToDisplayMode(DISPLAY_CHARACTER);
    int argc = 1;
    parseCommandline(&argc, argv.data());
    NodePtr *top = getTopNode();
    printf("mode %d, executing %d, saved %d, rewind %d, top %s", getDisplayMode(),
           getCurrentlyExecuting(), clientTempName(), okToRewind(), top ? top->name : "none");
    freeFormRoots();
    return 0;
  });
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

TEST(Dispatch, ZtkprtOpensItsMenuWithRewindingAllowed) {
  EXPECT_EQ(parsedAs("ztkprt"), "mode 4, executing 3, saved 3, rewind 1, top ztkprtTopNode");
}

TEST(Dispatch, AToolWithoutItsSetUpOnlyChoosesTheCommandMode) {
  EXPECT_EQ(parsedAs("lsztkprt"), "mode 4, executing 0, saved 1, rewind 0, top none");
}

TEST(Dispatch, AMakerWithoutDashCStartsItsOperationWithoutRewinding) {
  // The small tree has no queue form to open.
  EXPECT_EQ(parsedAs("mkztkque"), "mode 4, executing 8, saved 8, rewind 0, top none");
}

}  // namespace
