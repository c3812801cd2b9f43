// The printer of the transport benchmarks: listens on an address and ports,
// reads every connection to its end and then closes it, one at a time.
//   transport_sink ADDRESS PORT... ("ready" on standard output once listening)
// A port written "npa:PORT" is a print server's NPA port: the port header is
// read, Start Job is answered, and the rest is read and thrown away.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool read_exactly(int fd, unsigned char *bytes, size_t count) {
  while (count > 0) {
    ssize_t n = read(fd, bytes, count);
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// The header (its first two bytes count what follows the first four), then
// the nine bytes of Start Job, answered with job id 1.
bool start_npa_job(int fd) {
  unsigned char bytes[65536 + 4];
  if (!read_exactly(fd, bytes, 2) || !read_exactly(fd, bytes + 2, (bytes[0] << 8 | bytes[1]) + 2u))
    return false;
  if (!read_exactly(fd, bytes, 9)) return false;
  const unsigned char reply[] = {0xa5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x01};
  return write(fd, reply, sizeof reply) == sizeof reply;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  std::vector<pollfd> listeners;
  std::vector<bool> npa;
  for (int i = 2; i < argc; ++i) {
    const bool npa_port = strncmp(argv[i], "npa:", 4) == 0;
    const char *port = npa_port ? argv[i] + 4 : argv[i];
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(atoi(port)));
    if (inet_pton(AF_INET, argv[1], &at.sin_addr) != 1 ||
        bind(s, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || listen(s, 4) != 0) {
      perror(argv[i]);
      return 1;
    }
    listeners.push_back({s, POLLIN, 0});
    npa.push_back(npa_port);
  }
  puts("ready");
  fflush(stdout);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    if (poll(listeners.data(), listeners.size(), -1) < 0) continue;
    for (size_t i = 0; i < listeners.size(); ++i) {
      if (!(listeners[i].revents & POLLIN)) continue;
      int c = accept4(listeners[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      if (!npa[i] || start_npa_job(c))
        while (read(c, buffer.data(), buffer.size()) > 0) {
        }
      close(c);
    }
  }
}
