// Pointing the protocol engine at the simulated server: apart from the rest
// of the launcher, so that tests which only start the server link no engine.
#include <arpa/inet.h>
#include <sys/socket.h>

#include "protocol/qn_engine.h"
#include "tests/support/sim_quorlind.h"

namespace testsupport {

void SimQuorlind::connectEngine() const {
  qn_cli_sd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  bind(qn_cli_sd, reinterpret_cast<sockaddr *>(&local), sizeof local);
  qn_serv_addr = sockaddr_in{};
  qn_serv_addr.sin_family = AF_INET;
  qn_serv_addr.sin_port = htons(port_);
  inet_pton(AF_INET, address_.c_str(), &qn_serv_addr.sin_addr);
}

}  // namespace testsupport
