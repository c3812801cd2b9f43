// The small operations through which the client reads its printer records:
// addresses and ports, names, named parts, the bidirectional class, the
// texts of the graphic view's tiles, and the printer requests still
// outstanding at the management server.
#pragma once

#include "datamodel/printer.h"
#include "protocol/qn_engine.h"

// Addresses. The static results are overwritten by the next call.
// The 4 address bytes of the entry and a NUL.
char *getAddress(PrinterEntry *entry);
// The port character of a kind 1 address; 0 for the other kinds.
int getPort(PrinterEntry *entry);
// 1 when both addresses are of one kind and name the same printer.
char cmpAddress(const NetAddress *a, const NetAddress *b);
// Cuts a "host:p" text at the colon in place and gives p; '1' without a
// colon; 0 after a message for an empty or longer port.
char getPortFromHostString(char *host);
// The address as a view file holds it: dotted, ":" and the port character
// for kind 1.
char *getAddressFormatted(PrinterEntry *entry);

// Texts of the graphic view's tiles.
void convertSpaces(char *text);
// A copy of what follows the first "_" after "size", up to ";"; null
// without one.
char *findSize(const char *text);
// A copy of the text up to its first ";".
char *findKey(const char *text);
// "%.1f MB" of the number of bytes.
char *convertSize(const char *number);

// Look-ups; null when nothing matches.
NodePtr *findNodePtr(NodeArray *array, const char *name);
void *findNode(NodeArray *array, const char *name);
PrinterHost *findPrinter(int number, NodeArray *printers);
PrinterOpPanel *findPanel(PrinterHost *printer);
PrinterStatus *findStatus(PrinterHost *printer);
PrinterFullGUI *findFullGUI(PrinterHost *printer);

// Names: pointers into the records, "" where a text is missing.
char *getHostName(PrinterHost *printer);
char *getNickName(PrinterHost *printer);
char *getReadCommunityName(PrinterHost *printer);
char *getWriteCommunityName(PrinterHost *printer);
// The nickname, else the host name.
char *getPrinterName(PrinterHost *printer);
// The description, else the catalogue's "Unknown printer".
char *getPrinterDescription(PrinterHost *printer);

// The printer's bidirectional class (0 none, 1 to 3) by its type, its
// capability flags and its status.
int isBidi(PrinterHost *printer);

// Server requests with the printer's number as user word. The outstanding
// count rises when a request goes out for a printer without one pending.
void addPrinterToServer(PrinterHost *printer, QnCallback callback);
void getPrinterFromServer(PrinterHost *printer, QnCallback callback);
void getEntry();
void gotEntry();
int getEntrysLeft();
