// The client's records of a printer: the printer itself (a node of type 14
// named by its host) with its resolved host, its entry as the management
// server reports it and its named parts, and the records of those parts.
#pragma once

#include "host.h"
#include "nodes.h"

struct PrinterEntry;
struct GeneralInfo;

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
  PrinterEntry *entry;  // owned
  char *alertText;      // owned
  long spare[2];        // carried as zeros
  NodeArray *parts;     // owned with its nodes: "PANEL", "STATUS", "Full GUI", ...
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

NodePtr *createLedLight(const void *definition, int n);
NodePtr *createScreenLabel(const void *definition, int n);
void freeLedLight(LedLight *led);
void freeScreenLabel(ScreenLabel *label);
