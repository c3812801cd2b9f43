// Scenarios of the simulated management server whose answer to one command
// begins and then stops for good, one for each way a reply can stall: the
// roads by which the client's engine ends a command inside its time-out
// scans rather than on a packet.
#pragma once

#include <string>

namespace testsupport {

enum class StalledReply {
  lost_packet,   // one packet of the reply dropped, never sent again
  no_done,       // the reply whole, but the client's FIN never answered
  gap,           // a sequence number skipped below the final packet
  out_of_range,  // a sequence number beyond the final packet's
};

struct StalledReplyCase {
  const char *name;
  StalledReply road;
};
extern const StalledReplyCase kStalledReplies[4];

// The scenario: the answer to `command` ("C/S") is `hex` (bytes, sent in
// packets of 8 so that it takes several) stalled by `road`. `replies_before`
// one-packet replies (and their handshakes) precede it; `answers` adds
// entries (JSON members, comma-separated) to the scenario's "answers".
std::string stalled_reply_scenario(StalledReply road, const std::string &command,
                                   const std::string &hex, int replies_before,
                                   const std::string &answers = "");

}  // namespace testsupport
