/*
 * Looks up an IPv4 host by name or by address and gives back a name and address pair, or no value
 * when the lookup fails. The two public functions call through a pair of function pointers that
 * start at the system lookups. In test builds those pointers can be replaced, and the system
 * lookups themselves turn to a hosts file first when one is set. Addresses stay in network order
 * throughout.
 */
#include "datamodel/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

#ifdef QUORLIN_TEST_SEAMS
// In test builds QUORLIN_TEST_HOSTS may name a file of "address name" lines
// that answers in place of the system's resolver, so that runs of the built
// programs never ask a name server; null when it is not set.
const char *testHostsFile() { return getenv("QUORLIN_TEST_HOSTS"); }

// The first line that matches wins. A line with fewer than two words or a malformed address is
// skipped, and words after the second are ignored.
template <typename Match>
std::optional<ResolvedHost> fromTestHosts(const char *path, Match &&match) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string dotted, name;
    in_addr address{};
    if (!(words >> dotted >> name) || inet_pton(AF_INET, dotted.c_str(), &address) != 1) continue;
    ResolvedHost host{name, address.s_addr};
    if (match(host)) return host;
  }
  return std::nullopt;
}
#endif

std::optional<ResolvedHost> systemByName(const std::string &name) {
#ifdef QUORLIN_TEST_SEAMS
  if (const char *path = testHostsFile()) {
    in_addr dotted{};
    // A dotted name answers for itself and needs no line in the file.
    if (inet_pton(AF_INET, name.c_str(), &dotted) == 1) return ResolvedHost{name, dotted.s_addr};
    return fromTestHosts(path, [&](const ResolvedHost &host) { return host.name == name; });
  }
#endif
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  // Fixing one socket type keeps getaddrinfo from repeating each address once per type. Only the
  // first result is used below.
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo *found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
  ResolvedHost host;
  host.name = found->ai_canonname ? found->ai_canonname : name;
  host.address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return host;
}

std::optional<ResolvedHost> systemByAddress(uint32_t address) {
#ifdef QUORLIN_TEST_SEAMS
  if (const char *path = testHostsFile())
    return fromTestHosts(path, [&](const ResolvedHost &host) { return host.address == address; });
#endif
  sockaddr_in socketAddress = {};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = address;
  char name[NI_MAXHOST];
  // NI_NAMEREQD makes an address without a name fail instead of coming back as dotted text.
  if (getnameinfo(reinterpret_cast<const sockaddr *>(&socketAddress), sizeof socketAddress, name,
                  sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
    return std::nullopt;
  return ResolvedHost{name, address};
}

auto byName = systemByName;
auto byAddress = systemByAddress;

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
void setResolverSeam(const ResolverSeam &seam) {
  // A null member also puts the system lookup back after an earlier seam.
  byName = seam.byName ? seam.byName : systemByName;
  byAddress = seam.byAddress ? seam.byAddress : systemByAddress;
}
#endif

std::optional<ResolvedHost> resolveHostName(const std::string &name) { return byName(name); }

std::optional<ResolvedHost> resolveHostAddress(uint32_t address) { return byAddress(address); }
