// The protocol engine on loopback against a minimal responder in a thread of
// its own, next to a raw UDP echo measured in the same run:
//  - the round trip of one small command (command, ACK, FIN and DONE both
//    ways, the reply) against the round trip of one echoed datagram;
//  - commands per second with many outstanding at once;
//  - receiving a large reply, at three sizes, to show that reassembly stays
//    linear in the size of the reply.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "protocol/qn_commands.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The port stays zero, so the kernel picks a free one, and getsockname then stores the complete
// address in *address for the peer to send to.
int bound_udp(sockaddr_in *address) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local);
  socklen_t size = sizeof *address;
  getsockname(fd, reinterpret_cast<sockaddr *>(address), &size);
  return fd;
}

// The length field is the caller's and is not derived from size, because each packet of a long
// reply announces the whole reply, not its own share.
Bytes packet(uint16_t length, uint16_t flags, uint16_t sequence, uint16_t client, uint16_t server,
             uint8_t command, uint8_t subcommand, const unsigned char *data = nullptr,
             size_t size = 0) {
  Bytes out(QN_HEADER_SIZE + size);
  PacketHeader header{length, flags, sequence, client, server, command, subcommand};
  qn_write_header(out.data(), header);
  if (size) memcpy(out.data() + QN_HEADER_SIZE, data, size);
  return out;
}

// The server side, as small as the protocol allows: ACK every command
// packet, FIN a complete command, answer it (8/1 with nothing; 1/1 with as
// many bytes as its 4-byte payload asks for, at most 64 packets unacknowledged
// at a time), answer the client's FIN with DONE. An echo socket runs beside it.
class Responder {
 public:
  // Both sockets are bound before the thread starts, and the addresses are not written again, so
  // other threads can read them without a lock.
  Responder() {
    fd_ = bound_udp(&address_);
    echo_fd_ = bound_udp(&echo_address_);
    thread_ = std::thread([this] { run(); });
  }
  // The thread notices stop_ within one 50 ms poll. It is joined before the sockets close, so it
  // cannot use a closed descriptor.
  ~Responder() {
    stop_ = true;
    thread_.join();
    close(fd_);
    close(echo_fd_);
  }
  sockaddr_in address() const { return address_; }
  sockaddr_in echo_address() const { return echo_address_; }

 private:
  // next is the index of the first packet not yet sent, acked the number of ACKs received and
  // packets the total; next - acked is what is in flight.
  struct Reply {
    Bytes data;
    sockaddr_in to;
    uint16_t client, server;
    uint8_t command, subcommand;
    size_t next = 0, acked = 0, packets = 0;
  };

  static constexpr size_t PACKET = 1474;
  static constexpr size_t WINDOW = 64;

  void send(const Bytes &bytes, const sockaddr_in &to) {
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
  }

  // Called once for a new reply and again after each ACK: the first call sends up to 64 packets,
  // and each ACK then lets one more go. A reply of 262144 bytes takes 178 packets, the last one
  // carrying 1246 bytes.
  void send_window(Reply &reply) {
    while (reply.next < reply.packets && reply.next < reply.acked + WINDOW) {
      size_t offset = reply.next * PACKET;
      size_t size = std::min(PACKET, reply.data.size() - std::min(offset, reply.data.size()));
      uint16_t flags = reply.next + 1 < reply.packets ? QN_CONTINUE : 0;
      // The length field has 16 bits, so it carries the biased size modulo 65536. QN_CONTINUE, set
      // on all packets but the last, marks where a reply ends.
      send(packet(static_cast<uint16_t>(reply.data.size() + QN_LENGTH_BIAS), flags,
                  static_cast<uint16_t>(reply.next), reply.client, reply.server, reply.command,
                  reply.subcommand, reply.data.data() + offset, size),
           reply.to);
      reply.next++;
    }
  }

  // ACK is tested first because an acknowledgement keeps the flags of the packet it answers and
  // may have others set too. What passes all three tests is a command.
  void handle(const unsigned char *datagram, size_t size, const sockaddr_in &from) {
    PacketHeader h;
    if (!qn_read_header(datagram, size, h)) return;
    if (h.flags & QN_ACK) {
      auto it = replies_.find(h.server_ident);
      if (it != replies_.end()) {
        // ACKs are counted whatever their sequence number. Those for a reply already erased by the
        // client's FIN find no entry and are dropped.
        it->second.acked++;
        send_window(it->second);
      }
      return;
    }
    if (h.flags & QN_FIN) {
      ControlPacket done = qn_control_from(datagram, size);
      qn_write_flags(done.bytes, QN_DONE);
      send(Bytes(done.bytes, done.bytes + sizeof done.bytes), from);
      replies_.erase(h.server_ident);
      return;
    }
    if (h.flags & QN_DONE) return;
    ControlPacket ack = qn_control_from(datagram, size);
    qn_write_flags(ack.bytes, h.flags | QN_ACK);
    send(Bytes(ack.bytes, ack.bytes + sizeof ack.bytes), from);
    send(packet(QN_LENGTH_BIAS, QN_FIN, 0, h.client_ident, 0, h.command, h.subcommand), from);
    Reply reply{
        {}, from, h.client_ident, next_server_++, qn::kUnnamed.command, qn::kUnnamed.subcommand};
    if (h.command == qn::kPrinterListCommand) {
      // The size is copied in host byte order, as the benchmark wrote it on this same machine. A
      // payload shorter than 4 bytes leaves it 0, which gives an empty reply.
      uint32_t wanted = 0;
      if (size >= QN_HEADER_SIZE + 4) memcpy(&wanted, datagram + QN_HEADER_SIZE, 4);
      reply.data.assign(wanted, 0x5A);
      reply.command = qn::kListOfPrinters.command;
      reply.subcommand = qn::kListOfPrinters.subcommand;
    }
    // Rounded up, with at least one packet, so that an empty reply still sends a header for the
    // client to receive.
    reply.packets = reply.data.empty() ? 1 : (reply.data.size() + PACKET - 1) / PACKET;
    // After ident 65535 the counter wraps to 0 and is moved on to 1, so no reply is given ident 0,
    // which the FIN above uses.
    if (next_server_ == 0) next_server_ = 1;
    // The window is sent from the copy in the map, not from the local one, so that its progress is
    // still there when the ACKs arrive.
    send_window(replies_[reply.server] = reply);
  }

  // One thread serves both sockets, so replies_ and next_server_ need no lock.
  void run() {
    unsigned char buffer[9000];
    while (!stop_) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {echo_fd_, POLLIN, 0}};
      if (poll(fds, 2, 50) <= 0) continue;
      sockaddr_in from{};
      socklen_t from_size = sizeof from;
      if (fds[1].revents & POLLIN) {
        ssize_t n = recvfrom(echo_fd_, buffer, sizeof buffer, 0,
                             reinterpret_cast<sockaddr *>(&from), &from_size);
        if (n > 0)
          sendto(echo_fd_, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr *>(&from),
                 from_size);
      }
      if (fds[0].revents & POLLIN) {
        // recvfrom overwrites the size with the sender's, so it is set again after the echo branch
        // may have used it.
        from_size = sizeof from;
        ssize_t n = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from),
                             &from_size);
        if (n > 0) handle(buffer, static_cast<size_t>(n), from);
      }
    }
  }

  int fd_ = -1, echo_fd_ = -1;
  sockaddr_in address_{}, echo_address_{};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::map<uint16_t, Reply> replies_;
  uint16_t next_server_ = 1;
};

// Built on first use and shared by all the benchmarks; its destructor stops the thread at program
// exit.
Responder &responder() {
  static Responder instance;
  return instance;
}

int answered = 0;
void count_answer(ResponseRecord *, int) { answered++; }
void count_raw(ActiveEntry *entry) {
  if (entry) answered++;
}

// The library may call a benchmark function several times, so the engine's socket is opened only
// while qn_cli_sd is negative and then kept.
void connect_engine() {
  if (qn_cli_sd >= 0) return;
  sockaddr_in local{};
  qn_cli_sd = bound_udp(&local);
  qn_serv_addr = responder().address();
}

// Returns only once count answers have arrived, so answered must be set to 0 before the commands
// are sent.
void wait_for(int count) {
  while (answered < count) qn_select(-1, 1, 0);
}

void BM_UdpEchoRoundTrip(benchmark::State &state) {
  sockaddr_in local{};
  int fd = bound_udp(&local);
  sockaddr_in echo = responder().echo_address();
  unsigned char datagram[18] = {QN_MAGIC};
  for (auto _ : state) {
    sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr *>(&echo), sizeof echo);
    recv(fd, datagram, sizeof datagram, 0);
  }
  close(fd);
}
// Real time is needed because the responder works in another thread and this one mostly waits,
// which its own CPU time would not show.
BENCHMARK(BM_UdpEchoRoundTrip)->UseRealTime();

void BM_SmallCommandRoundTrip(benchmark::State &state) {
  connect_engine();
  for (auto _ : state) {
    answered = 0;
    qn_send_packet(qn::kUnnamed, 0, nullptr, 0, count_answer, 0);
    wait_for(1);
  }
}
BENCHMARK(BM_SmallCommandRoundTrip)->UseRealTime();

// Each iteration sends a full burst and waits for all of it before the next, so the rate includes
// the tail in which fewer commands are outstanding.
void BM_CommandsPerSecond(benchmark::State &state) {
  connect_engine();
  const int outstanding = static_cast<int>(state.range(0));
  for (auto _ : state) {
    answered = 0;
    for (int i = 0; i < outstanding; i++)
      qn_send_packet(qn::kUnnamed, 0, nullptr, 0, count_answer, 0);
    wait_for(outstanding);
  }
  state.SetItemsProcessed(state.iterations() * outstanding);
}
BENCHMARK(BM_CommandsPerSecond)->Arg(32)->UseRealTime();

void BM_ReceiveLargeReply(benchmark::State &state) {
  connect_engine();
  uint32_t size = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    answered = 0;
    qn_send_packet(qn::kGetPrinterList, 0, &size, 4, count_raw, 0);
    wait_for(1);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
  // The sizes double from one run to the next: linear reassembly about doubles the time, quadratic
  // would quadruple it. Complexity() fits the curve over the three.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReceiveLargeReply)
    ->Arg(1 << 18)
    ->Arg(1 << 19)
    ->Arg(1 << 20)
    ->Complexity()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
