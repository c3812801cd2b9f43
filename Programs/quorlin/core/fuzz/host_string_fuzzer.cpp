// Host strings as the command line and view files give them: every split
// keeps its parts within the text and within 80 characters, and the host and
// port the caller keeps is where the text begins.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/core/quorlin_commandline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const HostString parsed = findCommunityAndPrinterServerName(text);
  if (text.compare(0, parsed.host.size(), parsed.host) != 0) abort();
  if (parsed.readCommunity.empty() || parsed.readCommunity.size() > 80) abort();
  if (parsed.writeCommunity.empty() || parsed.writeCommunity.size() > 80) abort();
  if (parsed.name && parsed.name->size() > 80) abort();
  return 0;
}
