#include "datamodel/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace {

std::optional<ResolvedHost> systemByName(const std::string &name) {
  addrinfo hints = {};
  hints.ai_family = AF_INET;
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
  sockaddr_in socketAddress = {};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = address;
  char name[NI_MAXHOST];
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
  byName = seam.byName ? seam.byName : systemByName;
  byAddress = seam.byAddress ? seam.byAddress : systemByAddress;
}
#endif

std::optional<ResolvedHost> resolveHostName(const std::string &name) { return byName(name); }

std::optional<ResolvedHost> resolveHostAddress(uint32_t address) { return byAddress(address); }
