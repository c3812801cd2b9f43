// Host name resolution for printers: IPv4 only, through the system's
// resolver (or, in test builds, a stand-in).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ResolvedHost {
  std::string name;  // the canonical name
  uint32_t address;  // IPv4, network order
};

std::optional<ResolvedHost> resolveHostName(const std::string &name);
std::optional<ResolvedHost> resolveHostAddress(uint32_t address);

#ifdef QUORLIN_TEST_SEAMS
struct ResolverSeam {
  std::optional<ResolvedHost> (*byName)(const std::string &name);
  std::optional<ResolvedHost> (*byAddress)(uint32_t address);
};
// Null members keep the system's resolver. Without a seam, a test build
// answers from the file named by QUORLIN_TEST_HOSTS when that is set.
void setResolverSeam(const ResolverSeam &seam);
#endif
