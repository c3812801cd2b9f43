// A socket that records what is sent, with the time on netscout's clock, and
// hands out the datagrams a test queues: the NPA engine without a network.
#pragma once

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

#include "netscout/clock.h"
#include "netscout/npa_socket.h"

namespace npatest {

inline sockaddr_in address(const char *ip, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, ip, &a.sin_addr);
  return a;
}

struct SentDatagram {
  sockaddr_in to{};
  std::vector<std::uint8_t> bytes;
  double at = 0;  // seconds on netscout's clock
};

struct QueuedDatagram {
  std::vector<std::uint8_t> bytes;
  sockaddr_in from{};
};

// What the fake socket sent and what it will receive live in a state that
// the test keeps after the engine took the socket.
struct FakeNetwork {
  std::vector<SentDatagram> sent;
  std::deque<QueuedDatagram> incoming;
  ssize_t send_result = -2;  // -2: the whole datagram; else this result
};

class FakeSocket final : public netscout::NpaSocket {
 public:
  explicit FakeSocket(FakeNetwork &network, int fd = 7) : network_(network), fd_(fd) {}
  int descriptor() const override { return fd_; }
  ssize_t send_to(const sockaddr_in &to, std::span<const std::uint8_t> bytes) override {
    network_.sent.push_back({to,
                             {bytes.begin(), bytes.end()},
                             static_cast<double>(netscout::now()) / netscout::kMicrosPerSecond});
    if (network_.send_result == -1) errno = ENETUNREACH;
    return network_.send_result == -2 ? static_cast<ssize_t>(bytes.size()) : network_.send_result;
  }
  ssize_t receive(std::span<std::uint8_t> buffer, sockaddr_in &sender) override {
    if (network_.incoming.empty()) {
      errno = EAGAIN;
      return -1;
    }
    QueuedDatagram datagram = std::move(network_.incoming.front());
    network_.incoming.pop_front();
    std::copy_n(datagram.bytes.begin(), std::min(buffer.size(), datagram.bytes.size()),
                buffer.begin());
    sender = datagram.from;
    return static_cast<ssize_t>(datagram.bytes.size());
  }

 private:
  FakeNetwork &network_;
  int fd_;
};

}  // namespace npatest
