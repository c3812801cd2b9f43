#include "qn_clock.h"

#ifdef QUORLIN_TEST_SEAMS
#include <cstdlib>
#endif

namespace {

constexpr unsigned short QN_SERVER_PORT = 9199;

#ifdef QUORLIN_TEST_SEAMS
const QnClockSeam *clock_seam = nullptr;
unsigned short test_port = 0;
#endif

}  // namespace

time_t qn_now() {
#ifdef QUORLIN_TEST_SEAMS
  if (clock_seam) return clock_seam->now();
#endif
  return time(nullptr);
}

int qn_wait(int nfds, fd_set *readable, struct timeval *timeout) {
#ifdef QUORLIN_TEST_SEAMS
  if (clock_seam) return clock_seam->wait(nfds, readable, timeout);
#endif
  return select(nfds, readable, nullptr, nullptr, timeout);
}

unsigned short qn_server_port() {
#ifdef QUORLIN_TEST_SEAMS
  if (test_port) return test_port;
  if (const char *text = getenv("QUORLIN_TEST_QN_PORT")) {
    char *end = nullptr;
    long port = strtol(text, &end, 10);
    if (end != text && *end == '\0' && port > 0 && port < 65536) return static_cast<unsigned short>(port);
  }
#endif
  return QN_SERVER_PORT;
}

#ifdef QUORLIN_TEST_SEAMS
void qn_set_clock_seam(const QnClockSeam *seam) { clock_seam = seam; }
void qn_set_server_port(unsigned short port) { test_port = port; }
#endif
