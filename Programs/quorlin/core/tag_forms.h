// The settings menus of printers and print servers: a tag-variable reply of
// the management server becomes a menu with one entry per tag, typed by the
// tag's type and access in the server's tag table; the values the user
// changed come back as a tag-variable list for the set request; the answer
// of a set request is reported. Beside them, the small state that the tag
// requests of the tools share: the tags-returned flag the tools wait on, the
// area and array index asked, the printer and host entry being learnt, and
// the print-server type learnt.
#pragma once

#include "protocol/tag_vars.h"

struct HostEntry;
struct MenuNode;
struct PrinterHost;
struct ResponseRecord;

// Builds the settings menu of a tag-variable reply and pushes it on the menu
// stack (which frees it): a menu "area" labelled by the printer's host name,
// or the static "No information available." when the reply holds nothing
// usable. Any other reply goes to qnCallback. Sets the tags-returned flag
// whatever the reply.
void qnTagCallback(ResponseRecord *record, int number);

// The map functions: each fills the slot of the menu for the tag with its
// value, a static for a read-only tag, an entry of the tag's type for a
// writable one, or leaves the slot empty.
void mapInformationData(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapInformationPramData(MenuNode *menu, int slot, int tag, const TagValue &value,
                            int lastIndex);
// 0 when the value used no slot (the server's error text "tag_error",
// shown as a message instead), else 1.
int mapStringType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapByteType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapIntegerType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapPIntegerType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapLongType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapPLongType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapIPAddressType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapEnumByteType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapEnumLongType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapEnumWordType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapMaskByteType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapMaskLongType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapMaskWordType(MenuNode *menu, int slot, int tag, const TagValue &value);
// The index value, which becomes the menu's last array index.
int mapIndexOfArrayType(MenuNode *menu, int slot, int tag, const TagValue &value);
void mapEndOfArrayType(MenuNode *menu, int slot, int tag, const TagValue &value);

// The changed values of a settings menu, in slot order, each array group
// that holds a change framed by its index and an end marker: a new list the
// caller frees (freeTagEntryType), or null when nothing changed.
TagEntryType *makeTagList(MenuNode *menu);
// One entry of a settings menu as a list element: the changed value of a
// choice list, string or number entry (null when unchanged), an index or an
// end marker.
TagEntryType *mapListNode(const void *record);
TagEntryType *mapStringNode(const void *record);
TagEntryType *mapNumberNode(const void *record);
TagEntryType *mapIndexNode(const void *record);
TagEntryType *mapEndArrayNode(const void *record);

// The answer of a set request: message 263 on success, the error through
// qnErrors, anything else to qnCallback. Sets the tags-returned flag.
void qnSuccessCallback(ResponseRecord *record, int number);

// The shared state.
void setTagsReturned(unsigned char flag);
unsigned char getTagsReturned();
// -1 at start.
void setCurrentArea(int area);
// The area as "%d", in a buffer reused by the next call.
char *getCurrentArea();
// -1 (none) at start.
void setCurrentArrayIndex(int index);
// The index as "%d" in a second reused buffer; null for -1.
char *getCurrentArrayIndex();
// The printer whose print-server type is being learnt (not owned).
void setCurrentPrinterNode(PrinterHost *printer);
PrinterHost *getCurrentPrinterNode();
// The host entry the host validation resolved last; the state takes it over
// and frees the one it held.
void clientSetCurrentHostEntry(HostEntry *host);
HostEntry *getCurrentHostEntry();
// 0 at start; -1 while it is being learnt.
void setAdapterType(int type);
int getAdapterType();
