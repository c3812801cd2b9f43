// The dispatch of the tools' command lines: the display mode of the parser,
// ztkprt's row, which opens its menu with rewinding allowed, the rows of the
// settings tools, and a maker's, whose end ends the program.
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

// The state after the parser of the tool named program (with one flag when
// given): display mode, operation, saved tool index, rewind flag and the top
// node.
std::string parsedAs(const char *program, const char *flag = nullptr) {
  auto result = testsupport::in_child([&] {
    std::string name = program;
    std::string given = flag ? flag : "";
    std::vector<char *> argv = {name.data()};
    if (flag) argv.push_back(given.data());
    argv.push_back(nullptr);
    // As at start-up, whatever earlier tests left in this process.
    setOkToRewind(0);
    setCurrentlyExecuting(0);
    setupCharClient(argv.data());
    initFormStacks();
    setMainNode(testsupport::engineMainTree());
    setToDisplayMode(DISPLAY_CHARACTER);
    int argc = static_cast<int>(argv.size()) - 1;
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

TEST(Dispatch, TheSettingsToolsStartTheirOwnOperation) {
  // "-D": the form run, whose first form the small tree does not have.
  EXPECT_EQ(parsedAs("lsztkprt", "-D"), "mode 4, executing 1, saved 1, rewind 0, top none");
  EXPECT_EQ(parsedAs("chztkprt", "-D"), "mode 4, executing 2, saved 2, rewind 0, top none");
}

TEST(Dispatch, AMakerWithoutDashCStartsItsOperationWithoutRewinding) {
  // The small tree has no queue form to open.
  EXPECT_EQ(parsedAs("mkztkque"), "mode 4, executing 8, saved 8, rewind 0, top none");
}

}  // namespace
