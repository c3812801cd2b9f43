// The resolved host of a printer, laid out like the system's host entry with
// one IPv4 address.
#pragma once

#include <netdb.h>

#include <cstdint>

struct HostEntry {
  char *h_name;        // owned
  char **h_aliases;    // always null
  int h_addrtype;      // AF_INET
  int h_length;        // 4
  char **h_addr_list;  // owned: a copy of the first address (4 bytes and a 0), then null
};

// A host for name with one IPv4 address (network order); null when memory
// runs out.
HostEntry *createHostEntry(const char *name, uint32_t address);
// Fills to from a resolver result: 0, or -1 when the address list cannot be
// allocated.
int copyHostEntry(HostEntry *to, const struct hostent *from);
void freeHostEntry(HostEntry *host);
// The host named by a dotted address or a host name: the resolver's name and
// first address; a dotted address that has no name keeps its text as name.
// Null for a text that does not resolve.
HostEntry *createHostEntryFromString(const char *host);
// The first address (network order), 0 for null.
uint32_t hostAddress(const HostEntry *host);
