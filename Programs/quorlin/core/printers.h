// The printers the client knows and what the management server says of them:
// the four printer lists and the numbering of printers, the start-up load
// from the server and its watch, the default reply handler with its error
// handler, the pump that lets replies run and redraws what they changed, the
// fixed-width status line and the sort of a printer list.
//
// A printer is a node of type 14 named by its host name whose record is a
// PrinterHost. A node moves between the lists, it is never copied: the
// viewed list shares the nodes of the list of all printers.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/qn_engine.h"

struct NodeArray;
struct NodePtr;
struct PrinterHost;
struct HostEntry;
struct ResponseRecord;
struct StatusBody;
struct PanelBody;
struct PrinterOpPanel;

// The lists, created empty on first use. AllPrinters, ResponsePrinters and
// RemoveFromServer own their nodes; CurrentlyViewedPrinters shares them.
// The libraries reach the first two through the program hooks
// getAllPrinters and getCurrentlyViewedPrinters (datamodel/hooks.h), which
// the client points here.
NodeArray *clientAllPrinters();
NodeArray *clientViewedPrinters();
NodeArray *getResponsePrinters();
NodeArray *getRemoveFromServer();
// Store a list (the previous array is left to the caller).
void setAllPrinters(NodeArray *list);
void setResponsePrinters(NodeArray *list);
void setCurrentlyViewedPrinters(NodeArray *list);
void setRemoveFromServer(NodeArray *list);
// Frees the owning lists with their printers, and the viewed list's array.
void freePrinterLists();

// 1, 2, 3 ... for the life of the process.
int newPrinterNumber();

// Adds the printer of host ("host:port") at the server. The node of a
// printer already in AllPrinters; otherwise null: the add request went out
// (the node waits in ResponsePrinters), the printer is already pending
// (message 230), the host does not resolve (message 302) or names no port.
// The host text is not changed.
NodePtr *addPrinter(const char *host, const char *readCommunity, const char *writeCommunity,
                    const char *nickname);
// The same, and whether an add request went out.
NodePtr *addPrinterSent(const char *host, const char *readCommunity, const char *writeCommunity,
                        const char *nickname, bool *sent);
// The first printer of list whose host name matches host's resolved name
// label by label (and, when portMustMatch, whose port is port); null when
// none does or host does not resolve (message 302). The resolved entry goes
// to *resolved when asked, else it is freed.
NodePtr *findPrinterFromString(const char *host, char port, HostEntry **resolved, NodeArray *list,
                               int portMustMatch);
// 1 when two host names match label by label: the comparison stops after
// the first label in which either name has no further ".".
bool sameHostLabels(const char *a, const char *b);

// Asks fresh status: a refresh when the status registration is answered,
// else the status is registered again.
void refreshPrinter(PrinterHost *printer);
// Takes the printer out of AllPrinters and the viewed list into
// RemoveFromServer and unregisters its status and panel; once neither is
// registered the remove request goes out. Called again by
// checkSuccessCallback when an unregistration is answered.
void removePrinter(PrinterHost *printer);
// Presses the button of code button at the printer; the send's result.
int pressButton(PrinterHost *printer, int button);

// Fills AllPrinters from the server's printer list (unless ignorePrinterList);
// message 400 when the request fails.
void setupPrinterList();
// Asks every printer's entry and pumps; FLAG at once for at most one printer.
void setupPrinters();

// The default reply handler, whose user word is the printer's number.
void qnCallback(ResponseRecord *record, int number);
// The handler of QN_ERROR replies.
void qnErrors(ResponseRecord *record, int number);
// The callbacks of the removal, the panel lock and the printer reset: each
// shows its message for the printer of AllPrinters (the removal's, of
// RemoveFromServer).
void checkSuccessCallback(ResponseRecord *record, int number);
void lockOppanelCallback(ResponseRecord *record, int number);
void resetPrintersCallback(ResponseRecord *record, int number);
// The answer of a print-server reset: message 413 or 266 with the host
// name; it marks that a reply came in.
void resetAdaptersCallback(ResponseRecord *record, int number);
void changePrinterStatus(PrinterHost *printer, StatusBody *status);
void changePrinterOpPanel(PrinterHost *printer, PanelBody *panel);
void checkForType250Printer(PrinterHost *printer);
void checkForType251Printer(PrinterHost *printer);

// Pump and redraw: replies run, then the changed panels and the status list
// are shown. 0.
int quorlinMainLoop();
// qn_select(-1, 0, 100) n times; 0 means 5; for the quorlin tool above 50
// is 50 and 6 to 50 is 5.
void warmUpQuorlin(int n);
// The polls warmUpQuorlin(n) makes for the running tool.
int warmUpPolls(int n);
// True when the list-changed flag was set (it is cleared) or a printer of
// list has a changed status.
bool listStatusItemChanged(NodeArray *list);
void setCurrentListChanged(unsigned char flag);
unsigned char getCurrentListChanged();
// A reply has come in since the last redraw.
void setDataBackYet(int flag);
int getDataBackYet();

// "%-21.21s      %c   %-22.22s %s": name, port, description, top status (the
// first line of the alert text when the printer is down). Clears the
// status's changed flag. "" without a status record.
std::string buildPrinterStatusLabel(PrinterHost *printer);
// Bubble sort by printer name (or host name), then port; nothing while the
// do-not-sort flag is set.
void sortNodeArray(NodeArray *list, int byHost);
void setDoNotSort(int flag);
int doNotSort();

// The "-G" printer.
void setFullGUIHost(HostEntry *host, char port, const char *word);
int isSameHostEntry(PrinterHost *printer, int checkPort);
int firstFullGUIHostEntryBack(PrinterHost *printer);

// The load time-out in seconds from the value of QN_CLIENT_TIMEOUT (null:
// unset): 360 to 1800, 360 for what is not a number.
int loadTimeoutFrom(const char *value);

// The lock around each count of the load: 1 locked, 0 when 8 tries a
// second apart failed. The file lies in a directory of the process's own.
int lock_file_for_counter();
void unlock_file_for_counter();

namespace printers {
// A printer was added (set by addPrinter once an add request went out; its
// number once the entry is in) or one printer is being refreshed. The status
// rows read and clear them.
extern int addFlag;
extern int addPrinterNumber;
extern int refreshFlag;
extern int refreshPrinterNumber;
}  // namespace printers

// Process-wide flags of the command line ("-h", "-v").
extern int hFlag;
extern int View_Flag_ON;

// The request functions the printer lists send through.
struct PrinterRequests {
  int (*getPrinterList)(NetAddress ***list, uint16_t *count);
  void (*getPrinterFromServer)(PrinterHost *printer, QnCallback callback);
  void (*addPrinterToServer)(PrinterHost *printer, QnCallback callback);
  void (*registerStatus)(PrinterHost *printer, QnCallback callback);
  int (*refresh)(const NetAddress *address, QnCallback callback, int user);
  int (*regPanel)(const NetAddress *address, QnCallback callback, int user);
  int (*select)(int fd, int seconds, int microseconds);
  void (*unregisterStatus)(PrinterHost *printer, QnCallback callback);
  int (*unregPanel)(const NetAddress *address, QnCallback callback, int user);
  int (*removePrinter)(const NetAddress *address, QnCallback callback, int user);
  int (*pressButton)(const NetAddress *address, int button, QnCallback callback, int user);
};

// The printer's "PANEL" part, made for its type when it has none; null when
// it cannot be made.
PrinterOpPanel *panelPart(PrinterHost *printer);

#ifdef QUORLIN_TEST_SEAMS
// Replaces the request functions; null restores the real ones.
void setPrinterRequests(const PrinterRequests *requests);
// Forgets every list, flag and counter of this unit.
void resetPrinterState();
#endif
