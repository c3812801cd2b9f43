/*
 * The scenario is assembled as JSON text by joining fragments. Two of the roads stall the reply
 * through a top-level "faults" list kept in rest, the other two through a "sequence_numbers"
 * member inside the answer itself. The strings command, hex and answers are pasted in unescaped,
 * so they must already be valid at their place in the JSON.
 */
#include "tests/support/stalled_replies.h"

namespace testsupport {

const StalledReplyCase kStalledReplies[4] = {
    {"a reply packet lost for good", StalledReply::lost_packet},
    {"no DONE for the client's FIN", StalledReply::no_done},
    {"a gap in the sequence numbers", StalledReply::gap},
    {"a sequence number out of range", StalledReply::out_of_range},
};

std::string stalled_reply_scenario(StalledReply road, const std::string &command,
                                   const std::string &hex, int replies_before,
                                   const std::string &answers) {
  std::string answer = R"({"reply": ")" + command + R"(", "fields": [["hex", ")" + hex + R"("]])";
  std::string rest;
  switch (road) {
    // With replies_before 1, data packet 1 is the earlier reply and packet 2 opens this one, so
    // nth is 3.
    case StalledReply::lost_packet:
      // The second packet of the reply; the server never resends.
      rest = R"("retransmit_after": null, "faults": [{"dir": "out", "what": "data", "nth": )" +
             std::to_string(replies_before + 2) + R"(, "action": "drop"}])";
      break;
    // Each earlier one-packet reply uses up one DONE, so with replies_before 1 the fault starts at
    // the second.
    case StalledReply::no_done:
      rest = R"("faults": [{"dir": "out", "what": "done", "nth": )" +
             std::to_string(replies_before + 1) + R"(, "count": -1, "action": "drop"}])";
      break;
    case StalledReply::gap:
      answer += R"(, "sequence_numbers": [0, 2, 3])";
      break;
    case StalledReply::out_of_range:
      answer += R"(, "sequence_numbers": [0, 9, 1])";
      break;
  }
  answer += "}";
  std::string scenario = R"({"packet_size": 8, "answers": {")" + command + R"(": )" + answer;
  // The comma goes in only with a member behind it, as JSON allows none at the end.
  if (!answers.empty()) scenario += ", " + answers;
  scenario += "}";
  if (!rest.empty()) scenario += ", " + rest;
  return scenario + "}";
}

}  // namespace testsupport
