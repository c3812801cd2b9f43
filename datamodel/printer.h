// The client's records of a printer: the printer itself (a node of type 14
// named by its host) with its resolved host, its entry as the management
// server reports it and its named parts ("STATUS", "PANEL", "Full GUI", and
// one node per LED and screen label while the panel is emulated).
#pragma once

#include <cstdint>

#include "datamodel/host.h"
#include "datamodel/nodes.h"
#include "protocol/qn_response.h"

struct StatusNode;

// PrinterHost::pendingRequest.
enum PendingRequest : int {
  REQUEST_NONE = 0,
  REQUEST_ENTRY = 1,  // the printer's entry has been asked
  REQUEST_ADD = 2,    // the printer's addition has been asked
};

struct PrinterHost {
  int number;           // the key of every look-up
  int pendingRequest;   // PendingRequest
  HostEntry *host;      // owned, may be null
  PrinterEntry *entry;  // owned; its general information is always null
  char *alertText;      // owned
  void *panelToggle;    // the Motif front end's: its status row's panel toggle
  int rebuild;          // set while the graphic view's children are rebuilt
  NodeArray *parts;     // owned with its nodes
};

// Record of the node "STATUS".
struct PrinterStatus {
  NodeArray *mainList;  // status definitions, never owned
  NodeArray *infoList;  // status definitions, never owned
  StatusNode *highest;  // null when there is none
  // The front end's handles: status row, description label, window, icon
  // window, extended list and informational list.
  void *statusRow;
  void *descriptionLabel;
  void *window;
  void *iconWindow;
  void *extendedList;
  void *infoListWidget;
  int retrieving;  // status registrations not yet answered
  unsigned char down;
  unsigned char refreshPending;
  unsigned char changed;
  unsigned char registered;
  unsigned char alertSeen;
};

// Record of the node "PANEL": the panel contents the server sent last.
struct PrinterOpPanel {
  int rows;
  int columns;
  char *screen;               // owned, or null
  unsigned char *attributes;  // owned, or null
  void *panelWindow;          // the front end's, owned (freed with the panel)
  void *panelHandle;          // the front end's, not owned
  void *viewPanel;            // the front end's, owned (freed with the panel)
  unsigned char blink;
  unsigned char changed;
  unsigned char registered;
  uint16_t printerType;
  int screenLength;
  int attributeLength;
  int lockState;  // 0 not supported, 3 unlocked, 4 locked
};

// Record of the node "Full GUI".
struct PrinterFullGUI {
  void *board;  // the front end's window handles
  void *iconButton;
  void *tileBoard;
  GeneralInfo *info;    // owned deep copy, may be null
  NodeArray *pictures;  // owned as an array; its items are the front end's
  int buttonBarIndex;
};

// Record of a node "LED<n>".
struct LedLight {
  const void *definition;  // the panel definition's LED; not owned
  unsigned char state;
};

// Record of a node "SCREEN<n>".
struct ScreenLabel {
  const void *definition;  // the panel definition's screen; not owned
  char *blinkOffText;      // the front end's, owned
  char *normalText;        // the front end's, owned
};

// Printers. Each constructor returns null when memory runs out.
PrinterHost *createPrinterHost();
// The entry takes the address; the host is resolved from its dotted form
// (and stays null when that fails).
PrinterHost *createPrinterFromAddr(const NetAddress *address, int number);
// Adopts the host entry; the entry gets a kind 1 address with the host's
// first address and the port character.
PrinterHost *createPrinterFromHostEntry(HostEntry *host, int number, char port);
void copyAddress(PrinterEntry *to, const NetAddress *from);
// Everything but the general information; a missing, empty or "Unknown
// Printer" description becomes the catalogue's "Unknown printer".
void copyPrinterEntry(PrinterEntry *to, const PrinterEntry *from);
void freePrinterEntry(PrinterEntry *entry);
// The printer with its host, entry, alert text and parts.
void freePhnp(PrinterHost *printer);

// Parts.
// A new "STATUS" node (printer down, empty lists), appended to the parts.
NodePtr *createPrinterStatus(PrinterHost *printer);
void freeStatus(PrinterStatus *status);
void freePanel(PrinterOpPanel *panel);
// A new "Full GUI" node holding a deep copy of info with the feature lines
// added to its options (memory, "ENA:" when adapterLine, duplex, colour, as
// far as the table has room).
NodePtr *createPrinterFullGUI(const GeneralInfo *info, char adapterLine);
// Replaces the record's general information by such a copy of info.
void copyPrinterGeneralInfo(const GeneralInfo *info, PrinterFullGUI *record, char adapterLine);
void freePrinterFullGUI(PrinterFullGUI *record);
void freeGeneralInfo(GeneralInfo *info);
NodePtr *createLedLight(const void *definition, int n);
NodePtr *createScreenLabel(const void *definition, int n);
void freeLedLight(LedLight *led);
void freeScreenLabel(ScreenLabel *label);
