#include "Programs/Transports/parfeed/parallel_port.h"

#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

PortState port_ready(int fd) {
  int status = 0;
  int result;
  while ((result = ioctl(fd, LPGETSTATUS, &status)) < 0 && errno == EINTR) {
  }
  if (result < 0) return PortState::unsupported;
  // LP_PBUSY is inverted by the port (set: not busy), LP_PERRORP is active low.
  bool ready = (status & LP_PBUSY) && (status & LP_PSELECD) && (status & LP_PERRORP) &&
               !(status & LP_POUTPA);
  return ready ? PortState::ready : PortState::not_ready;
}

void port_wait(unsigned seconds) {
  while (seconds > 0) seconds = sleep(seconds);
}
