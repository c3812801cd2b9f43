// The hooks that the protocol client and the NPA library call in the
// program that links them; netscout needs none of them. The NPA hooks are
// weak so that a test can count the calls with its own.
#include <netinet/in.h>

#include "netscout/npa.h"

void startTimeOut() {}

namespace netscout {

__attribute__((weak)) void mk_down_printer(const sockaddr_in &) {}
__attribute__((weak)) void refresh_a_printer(const sockaddr_in &) {}

}  // namespace netscout
