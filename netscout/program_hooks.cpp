// The hooks that the protocol client and the NPA library call in the
// program that links them; netscout needs none of them.
#include <netinet/in.h>

#include "npa.h"

void startTimeOut() {}

namespace netscout {

void mk_down_printer(const sockaddr_in &) {}
void refresh_a_printer(const sockaddr_in &) {}

}  // namespace netscout
