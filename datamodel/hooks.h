// The program's side of the data model: the functions through which the
// library reads and sets the state of the program that links it, and the
// program-wide flags it reads.
//
// Every hook starts as the filters' version (no tool, no printer lists, no
// front end), which the library tolerates; a program that has more to offer
// installs its own versions once at start-up with setProgramHooks.
#pragma once

struct NodeArray;
struct PrinterHost;
struct HostEntry;

struct ProgramHooks {
  int (*getRealName)();                          // index of the running tool (0 quorlin)
  int (*getTempName)();                          // index of the tool a form runs for
  char **(*getProgramNames)();                   // the tool names by index, or null
  int (*noCache)();                              // 1 when definition files are not cached
  NodeArray *(*getAllPrinters)();                // or null
  NodeArray *(*getCurrentlyViewedPrinters)();    // or null
  void (*setCurrentHostEntry)(HostEntry *host);  // takes the entry over
  void (*interfaceCommands)(PrinterHost *printer, int command);
  void (*Panel_Lock)(int lockState, PrinterHost *printer);
};

// The filters' versions: 0, null, nothing done (a host entry handed over is
// freed, since nobody keeps it).
const ProgramHooks &filterHooks();
// Replaces every hook; a null member keeps the filters' version of it.
void setProgramHooks(const ProgramHooks &hooks);

// The hooks as the library calls them.
int getRealName();
int getTempName();
char **getProgramNames();
int noCache();
NodeArray *getAllPrinters();
NodeArray *getCurrentlyViewedPrinters();
void setCurrentHostEntry(HostEntry *host);
void interfaceCommands(PrinterHost *printer, int command);
void Panel_Lock(int lockState, PrinterHost *printer);

// 1 in print-only mode (no management server); 0 at start.
extern int QNprint;
// 1 once the front end has drawn the printer status rows; 0 at start.
extern int CanRemove;
