// Printer status: the status definitions read from the status.def files,
// the status keys made from the server's status records, and the printer's
// two ordered status lists with their highest status.
#pragma once

#include <cstdint>

#include "datamodel/printer.h"
#include "protocol/qn_engine.h"

struct StatusBody;

// One status definition: the record of a node of type 26 named by its key.
struct StatusNode {
  char *key;                   // the node's name, shared with it
  char *shortText;             // owned
  char *longText;              // owned
  unsigned char error;         // the condition is an error
  unsigned char graphicError;  // read by the graphic view
  int priority;                // the smaller, the more important
  int statusClass;
};

// Supply levels by printer number, supply slot (1 to 10 at index 0 to 9) and
// field (total or maximum, current, capacity, pages printed).
constexpr int kSupplyPrinters = 900;
constexpr int kSupplySlots = 10;
constexpr int kSupplyFields = 4;
constexpr int kSupplyFieldSize = 20;
extern char TonerStatusArray[kSupplyPrinters][kSupplySlots][kSupplyFields][kSupplyFieldSize];

// Reads the general status.def, then that of every printer type which has
// one. Called once at start-up.
void initStatusArray();
// The lists of definitions: "NORMAL" first, then "Printer#<type>" ones.
NodeArray *getStatusArray();
// The definition of key for the printer type (251 uses type 7's): the
// type's list first, then "NORMAL"; null when there is none.
NodePtr *findStatusNode(const char *key, int type);
NodePtr *findUnknownStatusNode(const char *key, int type);
// A new definition from "key class priority graphic-error error" and its
// texts (catalogue references translated); null when the definition string
// is short or memory runs out.
NodePtr *createStatusNode(const char *definition, const char *shortText, const char *longText);

// Applies one status record of the server to the printer.
void addStatusList(PrinterHost *printer, StatusBody *status);
// Errors first, each part by ascending priority, equal priorities kept in
// their order.
void orderAndSortStatusList(NodeArray *list);
StatusNode *getHighestStatus(PrinterStatus *status);
// -1 unknown (also for null), else whether the highest status is an error.
int isAnError(PrinterStatus *status);
// What to show for the printer: "Down", "Retrieving..." or the highest
// status's short text. Not to be freed.
char *getTopDescription(PrinterStatus *status);
int isGraphicError(StatusNode *node);

// Ask the server to send, or to stop sending, the printer's status.
void registerStatus(PrinterHost *printer, QnCallback callback);
void unRegisterStatus(PrinterHost *printer, QnCallback callback);

// The name of supply index in the user's language (a new string), or null.
char *GetColor(uint8_t index, PrinterFullGUI *fullGui);
// Sets the error flag of every definition of each record's class to the
// record's, then re-evaluates the viewed printers.
void setNewErrorStates(StatusNode *changes, int count);

#ifdef QUORLIN_TEST_SEAMS
// Frees every definition and list and starts again empty, with the
// unmatched-alert counters at 0.
void forgetStatusArray();
#endif
