// The Start Job reply as a print server may send it: any bytes, in pieces of
// any size. The reply takes its nine bytes and never more, its job id is
// bytes 7 and 8, and its trace reads only what arrived.
//
// Input: pieces, each a size byte (1 to 16 bytes follow) and its bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Programs/Transports/npafeed/job_packets.h"
#include "protocol/npa/npa_trace.h"

namespace {

FILE *trace = fopen("/dev/null", "w");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  StartJobReply reply;
  std::vector<uint8_t> arrived;
  for (size_t at = 0; at < size && !reply.complete();) {
    const size_t piece = std::min<size_t>(data[at] % 16 + 1, size - at - 1);
    ++at;
    const size_t expected = std::min(piece, kStartJobReplySize - arrived.size());
    if (reply.add(data + at, piece) != expected) abort();
    arrived.insert(arrived.end(), data + at, data + at + expected);
    at += piece;
  }
  if (!reply.complete()) return 0;
  if (arrived.size() != kStartJobReplySize || reply.job_id() != (arrived[7] << 8 | arrived[8]))
    abort();
  netscout::print_npa(trace, netscout::ByteView(reply.bytes(), kStartJobReplySize),
                      netscout::NpaDirection::received);
  return 0;
}
