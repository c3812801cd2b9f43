// The parsers of the NPA replies a probe reads, over arbitrary replies and
// status bytes.
#include <cstdint>

#include "netscout/classification.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t status = data[0];
  netscout::Reply reply(data + 1, size - 1);
  netscout::npa_model_code(status, reply);
  netscout::npa_port_types(status, reply);
  netscout::npa_port_listing(reply, status & 1);
  return 0;
}
