// lsztkprt and chztkprt: listing the printers and print servers named on the
// command line, and changing print-server settings by tag name, through the
// management server.
//
// The tool's command line has been read into the option list and the hosts
// of "-h" added at the server before these run; the printers that answered
// are the viewed printers. Every wait polls the protocol until a callback of
// this unit (or the default reply handler) reports a reply; a request the
// server never answers is ended by the protocol's own time-out.
#pragma once

struct PrinterHost;
struct ResponseRecord;
struct TagEntryType;

// The listing the options select ("lsztkprt_display_type", and
// "lsztkprt_output_type" "colon" for the colon-separated form), after the
// outstanding answers are in: 0, or -1 (message 661) when no printer is
// viewed.
int lsztkprtProg();
// Sets the settings named in the option list on every viewed print server,
// resetting a print server when "-R" asked or a changed setting needs it:
// 0, or -1 when a print server failed, nothing was asked (message 678) or no
// printer is viewed (message 661).
int chztkprtProg();
int cycleAdapters();
// The options of the option list on one print server: the number handled,
// -1 when one failed (an unknown tag, no reply for it, a refused value), -2
// when nothing was asked (no option, no reset; message 678).
int cycleTags(PrinterHost *printer);

// Checks value against the current tag's type and limits and stores it in
// the list's entry for that tag: 1, or 0 after the refusal's message (host
// names the print server in it). A tag with access 3 also sets the
// reset-current flag.
int verifyNewEntryValue(TagEntryType *list, const char *value, const char *host);
// The checks by type, on the entry of the current tag: 1 when the value was
// stored, 0 after a message. Numbers are decimal, with an optional sign and
// nothing else.
int verifyStringEntry(TagEntryType *entry, const char *value, const char *host);
int verifyByteEntry(TagEntryType *entry, const char *value, const char *host);
int verifyIntegerEntry(TagEntryType *entry, const char *value, const char *host);
int verifyPosIntegerEntry(TagEntryType *entry, const char *value, const char *host);
int verifyLongEntry(TagEntryType *entry, const char *value, const char *host);
int verifyPosLongEntry(TagEntryType *entry, const char *value, const char *host);
int verifyEnumByteEntry(TagEntryType *entry, const char *value, const char *host);
int verifyEnumLongEntry(TagEntryType *entry, const char *value, const char *host);
int verifyEnumWordEntry(TagEntryType *entry, const char *value, const char *host);
// The value names a host that resolves (its first IPv4 address is stored).
int verifyIPAddrEntry(TagEntryType *entry, const char *value);

// Callbacks; the user word is the printer's number.
// The get-tag reply of the tag being changed: the return entry.
void validTagCallback(ResponseRecord *record, int number);
// The answer of a set; errors go to the default handler.
void tagSetCallback(ResponseRecord *record, int number);
// Status replies of the listed printer; the wait ends on an error, the
// unregistration's acknowledgement or a status that says something.
void statusCallback(ResponseRecord *record, int number);
// Prints a settings area, one line per setting.
void verboseCallback(ResponseRecord *record, int number);

// The listings, on standard output; each returns checkForHosts(number of
// viewed printers).
int longList();
int shortList();
int verboseList();
int ipList();
int fileList();
int printerList();
// 0 when count is not 0; else message 661 and -1.
int checkForHosts(int count);

// The unit's state.
void setColonDisplay(int flag);
int getColonDisplay();
void setResetAdapter(int flag);
int getResetAdapter();
void setResetCurrentAdapter(int flag);
int getResetCurrentAdapter();
void setCurrentTagIndex(int index);
int getCurrentTagIndex();
// The unit owns the list: a new one frees the one before.
void setReturnEntry(TagEntryType *list);
TagEntryType *getReturnEntry();
