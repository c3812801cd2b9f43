// A printer's status and panel records.
#include "datamodel/printer.h"

namespace {

// The character front end marks a panel it shows with this word in place of
// a window record.
void *const kShownOnTerminal = reinterpret_cast<void *>(1);

}  // namespace

NodePtr *createPrinterStatus(PrinterHost *printer) {
  if (!printer || !printer->parts) return nullptr;
  auto *status = static_cast<PrinterStatus *>(Malloc(sizeof(PrinterStatus)));
  if (!status) {
    traceMallocFailure();
    return nullptr;
  }
  status->mainList = createNodeArray(10);
  status->infoList = createNodeArray(10);
  status->down = 1;
  NodePtr *node = nullptr;
  if (status->mainList && status->infoList) node = create_node_ptr(NODE_STATUS, status, "STATUS");
  if (!node || pushNodeArray(printer->parts, node) != 0) {
    traceMallocFailure();
    freeNodePtr(node, 0);
    if (!node) freeStatus(status);
    return nullptr;
  }
  return node;
}

void freeStatus(PrinterStatus *status) {
  if (!status) return;
  freeNodeArray(status->mainList);
  freeNodeArray(status->infoList);
  Free(status);
}

void freePanel(PrinterOpPanel *panel) {
  if (!panel) return;
  Free(panel->screen);
  Free(panel->attributes);
  if (panel->panelWindow != kShownOnTerminal) Free(panel->panelWindow);
  Free(panel->viewPanel);
  Free(panel);
}
