// The program hooks, starting as the filters' versions.
#include "datamodel/hooks.h"

#include "datamodel/host.h"

int QNprint = 0;
int CanRemove = 0;

namespace {

int noTool() { return 0; }
char **noProgramNames() { return nullptr; }
NodeArray *noPrinters() { return nullptr; }
// Installing a hook for this member means taking ownership of host. With nobody to keep the entry
// it is freed on the spot, so a caller must not use its pointer after setCurrentHostEntry returns.
void dropHostEntry(HostEntry *host) { freeHostEntry(host); }
void noInterfaceCommand(PrinterHost *, int) {}
void noPanelLock(int, PrinterHost *) {}

// The initializers are positional and must follow the member order of ProgramHooks. noTool fills
// getRealName, getTempName and noCache, which share one signature, so a mix-up among them would
// still compile.
const ProgramHooks kFilterHooks = {
    noTool,     noTool,        noProgramNames,     noTool,      noPrinters,
    noPrinters, dropHostEntry, noInterfaceCommand, noPanelLock,
};

ProgramHooks installed = kFilterHooks;

// Both arguments must have the same pointer type, so a fallback with a different signature does
// not compile.
template <typename F>
F chosen(F hook, F fallback) {
  return hook ? hook : fallback;
}

}  // namespace

const ProgramHooks &filterHooks() { return kFilterHooks; }

// Null members fall back to the filters' table, not to what was installed before, so calls do not
// accumulate: after one call that sets getTempName, a second call that sets just noCache puts
// getTempName back to noTool.
void setProgramHooks(const ProgramHooks &hooks) {
  const ProgramHooks &f = kFilterHooks;
  installed.getRealName = chosen(hooks.getRealName, f.getRealName);
  installed.getTempName = chosen(hooks.getTempName, f.getTempName);
  installed.getProgramNames = chosen(hooks.getProgramNames, f.getProgramNames);
  installed.noCache = chosen(hooks.noCache, f.noCache);
  installed.getAllPrinters = chosen(hooks.getAllPrinters, f.getAllPrinters);
  installed.getCurrentlyViewedPrinters =
      chosen(hooks.getCurrentlyViewedPrinters, f.getCurrentlyViewedPrinters);
  installed.setCurrentHostEntry = chosen(hooks.setCurrentHostEntry, f.setCurrentHostEntry);
  installed.interfaceCommands = chosen(hooks.interfaceCommands, f.interfaceCommands);
  installed.Panel_Lock = chosen(hooks.Panel_Lock, f.Panel_Lock);
}

// The wrappers call through installed without a null test, which holds because chosen replaces
// null members.
int getRealName() { return installed.getRealName(); }
int getTempName() { return installed.getTempName(); }
char **getProgramNames() { return installed.getProgramNames(); }
int noCache() { return installed.noCache(); }
NodeArray *getAllPrinters() { return installed.getAllPrinters(); }
NodeArray *getCurrentlyViewedPrinters() { return installed.getCurrentlyViewedPrinters(); }
void setCurrentHostEntry(HostEntry *host) { installed.setCurrentHostEntry(host); }
void interfaceCommands(PrinterHost *printer, int command) {
  installed.interfaceCommands(printer, command);
}
void Panel_Lock(int lockState, PrinterHost *printer) { installed.Panel_Lock(lockState, printer); }
