// The printer of the transport benchmarks: listens on an address and ports,
// reads every connection to its end and then closes it, one at a time.
//   transport_sink ADDRESS PORT... ("ready" on standard output once listening)
// A port written "npa:PORT" is a print server's NPA port: the port header is
// read, Start Job is answered, and the packets that follow are read and
// thrown away.
// For every job the sink writes "done BYTES" on standard output the moment it
// has read the job's last byte: the end of the stream, or on an NPA port the
// End Job packet. The benchmark stops its clock there. On an NPA port it
// writes "started" once it has answered Start Job.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kNpaStart = 0xa5;
constexpr unsigned char kNoReply = 0x40;
constexpr unsigned char kJobControl = 0x05;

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

// NPA packets as they arrive in pieces: start byte, length of the rest (two
// bytes), flags, command, then length - 2 more bytes.
class NpaPackets {
 public:
  // False when the stream is not NPA packets.
  bool feed(const unsigned char *p, size_t n) {
    while (n > 0) {
      if (body_left_ > 0) {
        const size_t k = std::min(n, body_left_);
        body_left_ -= k;
        p += k;
        n -= k;
        if (body_left_ == 0 && in_end_job_) ended_ = true;
        continue;
      }
      head_[head_got_++] = *p++;
      n--;
      if (head_got_ < sizeof head_) continue;
      head_got_ = 0;
      const size_t length = static_cast<size_t>(head_[1] << 8 | head_[2]);
      if (head_[0] != kNpaStart || length < 2) return false;
      body_left_ = length - 2;
      in_end_job_ = head_[3] == kNoReply && head_[4] == kJobControl;
      if (body_left_ == 0 && in_end_job_) ended_ = true;
    }
    return true;
  }
  // End Job has arrived whole.
  bool ended() const { return ended_; }

 private:
  unsigned char head_[5] = {};
  size_t head_got_ = 0;
  size_t body_left_ = 0;
  bool in_end_job_ = false;
  bool ended_ = false;
};

void report_done(size_t bytes) {
  printf("done %zu\n", bytes);
  fflush(stdout);
}

// Reads one job to its end.
void take_job(int c, bool npa, std::vector<char> &buffer) {
  if (npa) {
    if (!start_npa_job(c)) return;
    puts("started");
    fflush(stdout);
  }
  NpaPackets packets;
  size_t total = 0;
  bool reported = false;
  for (;;) {
    ssize_t n = read(c, buffer.data(), buffer.size());
    if (n <= 0) break;
    total += static_cast<size_t>(n);
    if (npa && !reported) {
      if (!packets.feed(reinterpret_cast<unsigned char *>(buffer.data()), static_cast<size_t>(n))) {
        fprintf(stderr, "transport_sink: not an NPA packet at byte %zu\n", total);
        return;
      }
      if (packets.ended()) {
        report_done(total);
        reported = true;
      }
    }
  }
  if (!reported) report_done(total);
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
      take_job(c, npa[i], buffer);
      close(c);
    }
  }
}
