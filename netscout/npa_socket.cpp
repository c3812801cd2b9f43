/*
 * Opens, uses and closes one non-blocking IPv4 UDP socket, which belongs to the object from a
 * successful open until its destructor closes it.
 */
#include "netscout/npa_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netscout {

std::unique_ptr<UdpNpaSocket> UdpNpaSocket::open(std::uint16_t port, OpenError &error) {
  // Being non-blocking, the socket makes receive return -1 at once when no datagram is waiting,
  // instead of stalling the caller's loop.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = OpenError::socket;
    return nullptr;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  // No object owns the descriptor yet, so a failed bind has to close it here.
  if (bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) < 0) {
    ::close(fd);
    error = OpenError::bind;
    return nullptr;
  }
  error = OpenError::none;
  return std::unique_ptr<UdpNpaSocket>(new UdpNpaSocket(fd));
}

UdpNpaSocket::~UdpNpaSocket() { ::close(fd_); }

ssize_t UdpNpaSocket::send_to(const sockaddr_in &to, std::span<const std::uint8_t> bytes) {
  return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                sizeof to);
}

ssize_t UdpNpaSocket::receive(std::span<std::uint8_t> buffer, sockaddr_in &sender) {
  // recvfrom reads this as the room in sender and overwrites it, so it is set afresh for each
  // call.
  socklen_t length = sizeof sender;
  // MSG_TRUNC makes a datagram that did not fit report its real length.
  return recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC,
                  reinterpret_cast<sockaddr *>(&sender), &length);
}

}  // namespace netscout
