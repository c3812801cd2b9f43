// The actions of the printer screens of the client under its own name: the
// panel's lock, unlock and resets sent for the displayed printer, and the
// Add, Remove and Refresh forms run from the status screen.
#pragma once

struct NodePtr;

// Runs the action of prompt (lock, unlock, either reset, add, remove or
// refresh); other prompts do nothing.
void printerScreenAction(int prompt);
// Runs the form of action (the add, remove or refresh prompt) until it ends;
// message 217 and no form when the device database cannot be read.
void arrCharPrinter(int action);
// The list of every printer to remove or refresh ("RR", type 3), or message
// 343 (type 10 "REFRESH_OR_REMOVE") when there is none.
NodePtr *buildRRPrinterList(int action);
