/*
 * Turns a host name into dotted IPv4 text, trying inet_pton first so that text already in that
 * form is returned without a look-up.
 */
#include "Programs/quorlin/motif/host_ip.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "datamodel/resolver.h"

const char *Get_host_ip(const char *hostName) {
  if (!hostName || !*hostName) return nullptr;
  in_addr address{};
  if (inet_pton(AF_INET, hostName, &address) == 1) return hostName;
  static char dotted[INET_ADDRSTRLEN];
  const std::optional<ResolvedHost> host = resolveHostName(hostName);
  if (!host) return nullptr;
  address.s_addr = host->address;
  return inet_ntop(AF_INET, &address, dotted, sizeof dotted);
}
