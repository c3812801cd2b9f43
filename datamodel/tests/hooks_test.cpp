// The program hooks: the filters' versions until a program installs its own.
#include <gtest/gtest.h>

#include "datamodel/hooks.h"
#include "datamodel/host.h"
#include "datamodel/nodes.h"

namespace {

// Holds only while no program hooks are installed, which is why the next test puts the filters'
// versions back at its end.
TEST(Hooks, FiltersVersionsByDefault) {
  EXPECT_EQ(getRealName(), 0);
  EXPECT_EQ(getTempName(), 0);
  EXPECT_EQ(getProgramNames(), nullptr);
  EXPECT_EQ(noCache(), 0);
  EXPECT_EQ(getAllPrinters(), nullptr);
  EXPECT_EQ(getCurrentlyViewedPrinters(), nullptr);
  interfaceCommands(nullptr, 3);
  Panel_Lock(4, nullptr);
  // A host entry handed over is not lost.
  setCurrentHostEntry(createHostEntry("h", 0x0100007f));
  EXPECT_EQ(QNprint, 0);
  EXPECT_EQ(CanRemove, 0);
}

int commands = 0;
HostEntry *current = nullptr;

TEST(Hooks, ProgramReplacesSomeAndKeepsTheRest) {
  // Members left null mean "keep the filters' version", so getRealName() still answers 0 below.
  ProgramHooks hooks = {};
  hooks.getTempName = [] { return 8; };
  hooks.interfaceCommands = [](PrinterHost *, int command) { commands += command; };
  hooks.setCurrentHostEntry = [](HostEntry *host) { current = host; };
  setProgramHooks(hooks);
  EXPECT_EQ(getTempName(), 8);
  EXPECT_EQ(getRealName(), 0);
  interfaceCommands(nullptr, 7);
  EXPECT_EQ(commands, 7);
  HostEntry *host = createHostEntry("h", 0);
  setCurrentHostEntry(host);
  EXPECT_EQ(current, host);
  // The replacement hook only notes the pointer, so the entry still belongs to the test, unlike
  // the one handed to the default hook above.
  freeHostEntry(host);
  setProgramHooks(filterHooks());
  EXPECT_EQ(getTempName(), 0);
}

}  // namespace
