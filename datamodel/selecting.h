// The viewed set of printers, chosen by printer numbers or by a pattern on
// the host name, the nickname or the address, and the active printer.
#pragma once

#include "datamodel/darray.h"
#include "protocol/qn_engine.h"

// Commands given to the front end through interfaceCommands.
enum InterfaceCommand : int {
  COMMAND_REDRAW_STATUS_LINES = 3,
  COMMAND_CLOSE_EXTENDED_STATUS = 7,
  COMMAND_CLOSE_GRAPHIC_VIEW = 8,
  COMMAND_CLOSE_PANEL_WINDOW = 9,
  COMMAND_REMOVE_STATUS_LINE = 10,
};

// Pattern modes of selectPrinterList.
enum SelectionMode : int {
  SELECT_BY_HOST = 1,
  SELECT_BY_NICKNAME = 2,
  SELECT_BY_SUBNET = 3,
};

// Makes the printers of selection (a count, then printer numbers) the viewed
// set: the status of those that enter is asked for with callback, the status
// and panel updates of those that leave are ended and their windows closed.
// Nothing happens before the front end has drawn its status rows.
void viewThesePrinters(int *selection, QnCallback callback);
// Views the printers whose host name, nickname or address matches pattern.
void selectPrinterList(int mode, const char *pattern, QnCallback callback);
// Appends the pattern's tokens (literal texts and "*") to tokens.
void splitSelectionList(darray *tokens, char subnet, const char *pattern);
// 1 when text matches the tokens: anchored at its start, not at its end.
char stringSearch(const darray *tokens, const char *text);
// 1 when the 4 address bytes match the first four octet tokens.
char subnetSearch(const darray *tokens, const char *address);
void setActivePrinterNumber(int number);
int getActivePrinterNumber();
