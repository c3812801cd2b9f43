#include "qn_requests.h"

#include "qn_engine.h"

int qn_send_ping_response() {
  qn_send_packet(6, 8, 0, nullptr, 0, nullptr, 0);
  return 1;
}
