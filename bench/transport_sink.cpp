// The printer of the transport benchmarks: listens on an address and ports,
// reads every connection to its end and then closes it, one at a time.
//   transport_sink ADDRESS PORT... ("ready" on standard output once listening)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  std::vector<pollfd> listeners;
  for (int i = 2; i < argc; ++i) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(atoi(argv[i])));
    if (inet_pton(AF_INET, argv[1], &at.sin_addr) != 1 ||
        bind(s, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || listen(s, 4) != 0) {
      perror(argv[i]);
      return 1;
    }
    listeners.push_back({s, POLLIN, 0});
  }
  puts("ready");
  fflush(stdout);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    if (poll(listeners.data(), listeners.size(), -1) < 0) continue;
    for (pollfd &l : listeners) {
      if (!(l.revents & POLLIN)) continue;
      int c = accept4(l.fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      while (read(c, buffer.data(), buffer.size()) > 0) {
      }
      close(c);
    }
  }
}
