// Until the core's printer lists are in: the pending datagrams are read and
// their callbacks run (a readable socket left unread would wake the input
// source at once again); nothing is redrawn.
#include "Programs/quorlin/motif/pending.h"
#include "protocol/qn_timeout.h"

namespace {

constexpr int kPolls = 5;
constexpr int kPollMicroseconds = 100;

}  // namespace

int quorlinMainLoop() {
  for (int i = 0; i < kPolls && qn_select(-1, 0, kPollMicroseconds) == 1; ++i) {
  }
  return 0;
}
