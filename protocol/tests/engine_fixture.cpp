/*
 * Runs the protocol engine against a real UDP socket on loopback while time comes from a fake
 * clock. A test sends commands through the engine, reads what arrived with drain, answers with
 * encoded packets and calls pump to have them handled; the callbacks append what they get to the
 * shared list seen. The engine keeps its state in globals, so the fixture resets them before a
 * test and clears the tables and closes the socket after it.
 */
#include "protocol/tests/engine_fixture.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "protocol/qn_clock.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"

std::vector<enginetest::Seen> enginetest::seen;
int enginetest::start_timeout_calls = 0;
std::function<void()> enginetest::start_timeout_action;

void startTimeOut() {
  // Counted before the action runs, so an action that reads the counter sees its own call
  // included.
  enginetest::start_timeout_calls++;
  if (enginetest::start_timeout_action) enginetest::start_timeout_action();
}

namespace enginetest {

namespace {

// High byte first: 0x0501 is appended as 05, 01.
void put_word(Bytes &out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

uint16_t get_word(const Bytes &in, size_t at) {
  return static_cast<uint16_t>(in[at] << 8 | in[at + 1]);
}

}  // namespace

void record_decoded(ResponseRecord *record, int user) {
  Seen one;
  one.kind = record->kind;
  one.code = record->kind == QN_STATUS_CODE ? record->status.code : record->code;
  // The text is copied into the Seen entry, which therefore stays valid whatever becomes of the
  // record after the callback.
  if (record->text) one.text = record->text;
  one.user = user;
  one.at = FakeClock::current() ? FakeClock::current()->now() : 0;
  seen.push_back(one);
}

void record_raw(ActiveEntry *entry) {
  Seen one;
  one.raw = true;
  one.null = entry == nullptr;
  // A null entry is recorded as such, with the other fields at their defaults. Otherwise only the
  // first block is copied, so a reply split over several blocks would show up short.
  if (entry) {
    one.command = entry->command;
    one.subcommand = entry->subcommand;
    one.flags = entry->flags;
    if (entry->blocks && entry->blocks->length)
      one.data.assign(entry->blocks->data, entry->blocks->data + entry->blocks->length);
  }
  one.at = FakeClock::current() ? FakeClock::current()->now() : 0;
  seen.push_back(one);
}

Bytes counting(size_t n) {
  Bytes out(n);
  for (size_t i = 0; i < n; i++) out[i] = static_cast<uint8_t>(i);
  return out;
}

// The header is 17 bytes: the mark, five big-endian words at offsets 1, 3, 5, 7 and 9, four zeros,
// then command and subcommand at 15 and 16. The length is written as given and not derived from
// data, so a test can send a packet whose length disagrees with its size.
Bytes encode(const Packet &packet) {
  Bytes out;
  out.push_back(0xBA);
  put_word(out, packet.length);
  put_word(out, packet.flags);
  put_word(out, packet.sequence);
  put_word(out, packet.client_ident);
  put_word(out, packet.server_ident);
  out.insert(out.end(), {0, 0, 0, 0});
  out.push_back(packet.command);
  out.push_back(packet.subcommand);
  out.insert(out.end(), packet.data.begin(), packet.data.end());
  return out;
}

Packet decode(const Bytes &datagram) {
  Packet packet;
  // Shorter input yields a default Packet, whose length is 11 and not 0.
  if (datagram.size() < 17) return packet;
  packet.length = get_word(datagram, 1);
  packet.flags = get_word(datagram, 3);
  packet.sequence = get_word(datagram, 5);
  packet.client_ident = get_word(datagram, 7);
  packet.server_ident = get_word(datagram, 9);
  packet.command = datagram[15];
  packet.subcommand = datagram[16];
  packet.data.assign(datagram.begin() + 17, datagram.end());
  return packet;
}

PeerSocket::PeerSocket(const std::string &address) {
  fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  address_.sin_family = AF_INET;
  inet_pton(AF_INET, address.c_str(), &address_.sin_addr);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr *>(&address_), sizeof address_) != 0) {
    // A constructor cannot use the ASSERT macros, which return a value-less result, so the failure
    // is recorded and the rest skipped.
    ADD_FAILURE() << "cannot bind " << address;
    return;
  }
  // The port was left at 0 for the system to choose; reading the address back is what makes
  // address() usable as a destination.
  socklen_t size = sizeof address_;
  getsockname(fd_, reinterpret_cast<sockaddr *>(&address_), &size);
}

PeerSocket::~PeerSocket() {
  if (fd_ >= 0) close(fd_);
}

void PeerSocket::send_to(const sockaddr_in &to, const Bytes &bytes) const {
  ssize_t sent = sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                        sizeof to);
  EXPECT_EQ(sent, static_cast<ssize_t>(bytes.size()));
}

std::vector<Datagram> PeerSocket::drain() const {
  std::vector<Datagram> all;
  for (;;) {
    Datagram datagram;
    // Larger than any UDP payload over IPv4, so nothing is truncated. An empty datagram gives 0
    // and is kept; only a negative result ends the loop.
    datagram.bytes.resize(70000);
    socklen_t size = sizeof datagram.from;
    ssize_t n = recvfrom(fd_, datagram.bytes.data(), datagram.bytes.size(), MSG_DONTWAIT,
                         reinterpret_cast<sockaddr *>(&datagram.from), &size);
    if (n < 0) break;
    datagram.bytes.resize(static_cast<size_t>(n));
    all.push_back(std::move(datagram));
  }
  return all;
}

EngineTest::EngineTest() {
  qn_clear_tables();
  qn_set_next_client_ident(1);
  qn_packet_size = 1474;
  outstanding_qnp_commands = 0;
  start_timeout_calls = 0;
  start_timeout_action = nullptr;
  seen.clear();
  qn_cli_sd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(qn_cli_sd, reinterpret_cast<sockaddr *>(&local), sizeof local);
  // The server member is constructed before this body runs, so its port is already known.
  qn_serv_addr = server.address();
}

EngineTest::~EngineTest() {
  // The action may hold references to locals of the test body, which are gone by now.
  start_timeout_action = nullptr;
  qn_clear_tables();
  close(qn_cli_sd);
  qn_cli_sd = -1;
}

sockaddr_in EngineTest::client_address() const {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(qn_cli_sd, reinterpret_cast<sockaddr *>(&address), &size);
  return address;
}

void EngineTest::pump() {
  while (qn_select(-1, 0, 1) == 1) {
  }
}

void EngineTest::run_for(int seconds) {
  // The end is fixed at the start, and the loop relies on the waits inside qn_select to move the
  // fake clock forward.
  time_t until = clock.now() + seconds;
  while (clock.now() < until) qn_select(-1, 0, 0);
}

}  // namespace enginetest
