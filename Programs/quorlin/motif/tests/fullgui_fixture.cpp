/*
 * Composes the text of fullgui.def files, stores it in a test's own definition tree and restores
 * the shared state afterwards. A test writes a file first and then asks for its definition,
 * because a cached one is not read again. SetUp empties the recorded messages, while TearDown and
 * the end of a CachingScope drop the definitions read without caching.
 */
#include <gtest/gtest.h>

#include "Programs/quorlin/motif/tests/fullgui_fixture.h"

#include "Programs/quorlin/motif/fullgui.h"
#include "datamodel/gengui.h"
#include "datamodel/hooks.h"
#include "datamodel/tests/message_spy.h"

namespace fullgui_test {

std::string defFile(const std::vector<std::string> &lines) {
  std::string text = "/* a test's graphic view */\n{\n";
  for (const std::string &line : lines) text += "  \"" + line + "\"\n";
  return text + "}\n";
}

const std::string kExample = defFile({
    "480 760 1 1 1 1 0",
    "12 20 0 0 YES opp1 opp2",
    "10 440 32 300 NO 2",
    "exit() exitup_icon * * 0 0 NO",
    "lock_oppanel() lock_icon 40 0 YES",
    "0 0 0 0 NO 0 Options",
    "10 10 420 290 NO 5 5 280 410 3 1 30 5 5 10 380 20 280 printer fixed",
    "BASE_PRINTER s20o1 p40 p60 base20",
    "T1F0C250 s20o2h50 p40 f4c+ tray250",
    "O1C250 s20o3h30 p60 c- outbin",
});

namespace {
int cachingOff() { return 1; }
}  // namespace

CachingScope::CachingScope() {
  ProgramHooks hooks{};
  hooks.noCache = cachingOff;
  setProgramHooks(hooks);
}

// The hooks are replaced as a whole, so this also removes hooks a test has set itself. They go
// back before the uncached definitions are dropped.
CachingScope::~CachingScope() {
  setProgramHooks(ProgramHooks{});
  FullGuiForgetUncachedDefinitions();
}

void FullGuiTest::SetUp() { testsupport::clearMessages(); }

void FullGuiTest::TearDown() { FullGuiForgetUncachedDefinitions(); }

void FullGuiTest::write(const std::string &contents) const {
  tree_.write("laser/fullgui.def", contents);
}

void FullGuiTest::writeFor(const std::string &directory, const std::string &contents) const {
  tree_.write(directory + "/fullgui.def", contents);
}

void FullGuiTest::forget() const { GenGuiForgetTypeList(); }

}  // namespace fullgui_test
