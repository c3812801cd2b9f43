// Printer view files: a per-user text file naming a management server and a
// set of printer addresses. A name without "/" is a file in ".quorlin" of
// the real user's home directory; a name with "/" is used as it stands.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes the four header lines with *server as the server; 0.
int createPrtViewFileHeader(FILE *file, char **server);
// A new view file open for writing; null when the directory cannot be made
// or the file exists already (it is never overwritten) or cannot be made.
FILE *openPrtViewFileName(const char *name);
// An existing view file open for reading, or null.
FILE *findPrtViewFile(const char *name);
// 1 for a valid view file, else 0 after a message. The server (when server
// is not null, at most serverSize - 1 characters) and, unless headerOnly, the
// addresses (new heap copies the caller frees, at most capacity of them) are
// read into the caller's storage.
char readPrinterViewListFile(const char *name, char **addresses, int capacity, int *count,
                             char *server, size_t serverSize, char headerOnly);
// Writes a view file of the printers of selection (a count, then printer
// numbers), in the order of the list of all printers.
void savePrinterView(int *selection, const char *name, char **server);
