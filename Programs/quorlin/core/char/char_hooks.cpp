// The hooks of the drawing layer, starting as their stand-alone versions.
#include "Programs/quorlin/core/char/char_hooks.h"

namespace {

// Shared by the two functions below, so a mode set through the stand-alone hooks is read back
// through them.
int own_mode = char_screen::kLineMode;

int ownDisplayMode() { return own_mode; }
void setOwnDisplayMode(int mode) { own_mode = mode; }
const char *noAbout() { return nullptr; }
NodePtr *noTopNode() { return nullptr; }
void drawNothing(NodePtr *) {}
void noHelp(darray *) {}
void noPrinterScreen() {}
int zero() { return 0; }
const sigset_t *noSignals() { return nullptr; }
void noSignalService() {}

// The values are matched to the members by position, so their order must follow the struct. The
// three zeros are the title width, the label width and the all-static answer.
const CharScreenHooks kOwnHooks = {
    ownDisplayMode, setOwnDisplayMode, noAbout, noTopNode, drawNothing,
    noHelp,         noPrinterScreen,   zero,    zero,      zero,
    noSignals,      noSignalService,
};

CharScreenHooks installed = kOwnHooks;

// Both arguments must have the same function type, so a hook paired with a fallback of another
// signature does not compile.
template <typename F>
F chosen(F hook, F fallback) {
  return hook ? hook : fallback;
}

}  // namespace

void setCharScreenHooks(const CharScreenHooks &hooks) {
  // Null members fall back to this table and not to what was installed before, so a second call
  // with a null member drops the earlier hook. A member added to the struct needs its own line
  // here, or it stays stand-alone.
  const CharScreenHooks &own = kOwnHooks;
  installed.getDisplayMode = chosen(hooks.getDisplayMode, own.getDisplayMode);
  installed.setToDisplayMode = chosen(hooks.setToDisplayMode, own.setToDisplayMode);
  installed.getAboutMessage = chosen(hooks.getAboutMessage, own.getAboutMessage);
  installed.getTopNode = chosen(hooks.getTopNode, own.getTopNode);
  installed.display = chosen(hooks.display, own.display);
  installed.displayCharHelp = chosen(hooks.displayCharHelp, own.displayCharHelp);
  installed.redrawPrinterScreen = chosen(hooks.redrawPrinterScreen, own.redrawPrinterScreen);
  installed.getTitleWidth = chosen(hooks.getTitleWidth, own.getTitleWidth);
  installed.getLabelWidth = chosen(hooks.getLabelWidth, own.getLabelWidth);
  installed.getAllStatic = chosen(hooks.getAllStatic, own.getAllStatic);
  installed.waitSignals = chosen(hooks.waitSignals, own.waitSignals);
  installed.serviceSignals = chosen(hooks.serviceSignals, own.serviceSignals);
}

// Refers to the live table, so later installations show through it.
const CharScreenHooks &charScreenHooks() { return installed; }
