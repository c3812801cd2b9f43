// Test fixtures of the protocol engine: a clock the test moves by hand, a UDP
// socket on a loopback address that stands in for the management server,
// and packets laid out byte by byte as the protocol defines them.
#pragma once

#include <netinet/in.h>
#include <sys/select.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_qn_clock.h"

struct ResponseRecord;
struct ActiveEntry;

namespace enginetest {

using Bytes = std::vector<uint8_t>;

using testsupport::FakeClock;

// A packet as the server sends it.
struct Packet {
  uint16_t length = 11;
  uint16_t flags = 0;
  uint16_t sequence = 0;
  uint16_t client_ident = 0;
  uint16_t server_ident = 0;
  uint8_t command = 0;
  uint8_t subcommand = 0;
  Bytes data;
};
Bytes encode(const Packet &packet);
// The header fields of a datagram (at least 17 bytes) and its data.
Packet decode(const Bytes &datagram);

struct Datagram {
  Bytes bytes;
  sockaddr_in from;
  Packet packet() const { return decode(bytes); }
};

// A UDP socket bound to address:0 on loopback.
class PeerSocket {
 public:
  explicit PeerSocket(const std::string &address = "127.0.0.1");
  ~PeerSocket();
  PeerSocket(const PeerSocket &) = delete;
  PeerSocket &operator=(const PeerSocket &) = delete;

  sockaddr_in address() const { return address_; }
  void send_to(const sockaddr_in &to, const Bytes &bytes) const;
  // Every datagram waiting now, in arrival order.
  std::vector<Datagram> drain() const;

 private:
  int fd_ = -1;
  sockaddr_in address_{};
};

// What the callbacks of a test received, in order.
struct Seen {
  bool raw = false;   // from a raw callback
  bool null = false;  // a raw callback's null
  uint16_t kind = 0;  // a decoded callback's record
  uint16_t code = 0;  // a status's own code for QN_STATUS_CODE
  std::string text;
  int user = 0;
  uint8_t command = 0;  // a raw callback's entry
  uint8_t subcommand = 0;
  uint16_t flags = 0;
  Bytes data;
  time_t at = 0;  // the fake clock's time of the call
};
extern std::vector<Seen> seen;
void record_decoded(ResponseRecord *record, int user);
void record_raw(ActiveEntry *entry);

// Bytes 0, 1, 2, ... (mod 256).
Bytes counting(size_t n);

// What the hook startTimeOut of the test program saw and does.
extern int start_timeout_calls;
extern std::function<void()> start_timeout_action;

// The engine talking to a peer socket on loopback, on a fake clock, with
// empty tables. The client's socket is qn_cli_sd.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  sockaddr_in client_address() const;
  // Sends one packet from the server's socket to the client.
  void server_sends(const Packet &packet) { server.send_to(client_address(), encode(packet)); }
  void server_sends_bytes(const Bytes &bytes) { server.send_to(client_address(), bytes); }
  // Lets the engine handle everything that is waiting on its socket.
  void pump();
  // Waits in qn_select until the clock has passed `seconds` more seconds.
  void run_for(int seconds);

  FakeClock clock;
  PeerSocket server;
};

}  // namespace enginetest
