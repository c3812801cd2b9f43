// The one datagram socket the NPA library shares among all destinations,
// behind a small interface so that tests can feed datagrams and read what
// was sent.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <span>

namespace netscout {

class NpaSocket {
 public:
  virtual ~NpaSocket() = default;
  // The descriptor to wait on; -1 when there is none to wait on.
  virtual int descriptor() const = 0;
  // The bytes sent, or -1 with errno set.
  virtual ssize_t send_to(const sockaddr_in &to, std::span<const std::uint8_t> bytes) = 0;
  // Receives one datagram into the buffer and returns its whole length,
  // which is larger than the buffer when the datagram did not fit; -1 with
  // errno set when nothing could be received.
  virtual ssize_t receive(std::span<std::uint8_t> buffer, sockaddr_in &sender) = 0;
};

// A non-blocking UDP socket bound to a local port (0: any).
class UdpNpaSocket final : public NpaSocket {
 public:
  enum class OpenError { none, socket, bind };
  static std::unique_ptr<UdpNpaSocket> open(std::uint16_t port, OpenError &error);
  ~UdpNpaSocket() override;
  UdpNpaSocket(const UdpNpaSocket &) = delete;
  UdpNpaSocket &operator=(const UdpNpaSocket &) = delete;

  int descriptor() const override { return fd_; }
  ssize_t send_to(const sockaddr_in &to, std::span<const std::uint8_t> bytes) override;
  ssize_t receive(std::span<std::uint8_t> buffer, sockaddr_in &sender) override;

 private:
  explicit UdpNpaSocket(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace netscout
