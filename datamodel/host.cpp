// Host entries.
#include "datamodel/host.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"
#include "datamodel/resolver.h"

namespace {

// The address list: a copy of one 4-byte address followed by a 0 byte.
char **newAddressList(const void *address) {
  // Malloc zero-fills the two slots, so list[1] is already the null that ends the list and only
  // list[0] needs to be set.
  auto **list = static_cast<char **>(Malloc(2 * sizeof(char *)));
  if (!list) return nullptr;
  // cpymem allocates 5 bytes here, 4 for the address and a final 0. It copies the bytes as they
  // are, so network order is kept.
  list[0] = cpymem(address, 4);
  if (!list[0]) {
    Free(list);
    return nullptr;
  }
  return list;
}

}  // namespace

HostEntry *createHostEntry(const char *name, uint32_t address) {
  auto *host = static_cast<HostEntry *>(Malloc(sizeof(HostEntry)));
  if (!host) return nullptr;
  host->h_name = dupstr(name);
  host->h_addrtype = AF_INET;
  host->h_length = 4;
  host->h_addr_list = newAddressList(&address);
  // dupstr gives null both for a null name and for exhausted memory, so a missing copy counts as
  // failure only when a name was passed. The record was zero-filled, which lets freeHostEntry
  // release it half built.
  if ((name && !host->h_name) || !host->h_addr_list) {
    freeHostEntry(host);
    return nullptr;
  }
  return host;
}

// The members of to are overwritten without being freed, so it must not own strings or a list at
// the call. On -1 the copied h_name stays in to and still belongs to the caller. A resolver result
// with an empty address list also ends in -1.
int copyHostEntry(HostEntry *to, const struct hostent *from) {
  to->h_name = dupstr(from->h_name);
  to->h_aliases = nullptr;
  to->h_addrtype = from->h_addrtype;
  to->h_length = from->h_length;
  to->h_addr_list =
      (from->h_addr_list && from->h_addr_list[0]) ? newAddressList(from->h_addr_list[0]) : nullptr;
  if (!to->h_addr_list) {
    NLSCreateErrorNode(msg::GENInternalMemoryError_301, NLSErrorType, "IME", nullptr, "copymem",
                       473);
    return -1;
  }
  return 0;
}

void freeHostEntry(HostEntry *host) {
  if (!host) return;
  Free(host->h_name);
  // The address has to go before the list that holds the pointer to it. h_aliases is not released
  // because both functions that fill an entry leave it null.
  if (host->h_addr_list) Free(host->h_addr_list[0]);
  Free(host->h_addr_list);
  Free(host);
}

uint32_t hostAddress(const HostEntry *host) {
  // The address is copied out bytewise because a char pointer promises no alignment for a 32-bit
  // read.
  uint32_t address = 0;
  if (host && host->h_addr_list && host->h_addr_list[0])
    std::memcpy(&address, host->h_addr_list[0], 4);
  return address;
}

HostEntry *createHostEntryFromString(const char *host) {
  if (!host) return nullptr;
  // A dotted address exactly (inet_addr would take trailing junk, and could
  // not tell 255.255.255.255 from a text that is not an address); the
  // resolver takes the shorter numeric forms.
  in_addr address;
  // inet_pton stores the address in network order, the order createHostEntry expects, so no byte
  // swap is needed. A short form such as "10.1" is refused here and goes on to resolveHostName.
  if (inet_pton(AF_INET, host, &address) == 1) {
    std::optional<ResolvedHost> named = resolveHostAddress(address.s_addr);
    return named ? createHostEntry(named->name.c_str(), address.s_addr)
                 : createHostEntry(host, address.s_addr);
  }
  // An empty text is turned away before the resolver is asked.
  if (!*host) return nullptr;
  std::optional<ResolvedHost> found = resolveHostName(host);
  return found ? createHostEntry(found->name.c_str(), found->address) : nullptr;
}
