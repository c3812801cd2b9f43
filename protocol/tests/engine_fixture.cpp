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
  enginetest::start_timeout_calls++;
  if (enginetest::start_timeout_action) enginetest::start_timeout_action();
}

namespace enginetest {

namespace {

FakeClock *installed = nullptr;

void put_word(Bytes &out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

uint16_t get_word(const Bytes &in, size_t at) {
  return static_cast<uint16_t>(in[at] << 8 | in[at + 1]);
}

}  // namespace

FakeClock::FakeClock(time_t start, int real_wait_ms)
    : now_us_(static_cast<long long>(start) * 1000000), real_wait_ms_(real_wait_ms) {
  installed = this;
  static const QnClockSeam seam = {seam_now, seam_wait};
  qn_set_clock_seam(&seam);
}

FakeClock::~FakeClock() {
  qn_set_clock_seam(nullptr);
  installed = nullptr;
}

time_t FakeClock::seam_now() { return installed->now(); }

bool FakeClock::answer_due() {
  if (installed->received_) return true;
  for (int i = 0; SentQueueEntry *entry = cli_sentq_at(i); i++)
    if (entry->acked_count < entry->packet_count) return true;
  for (int i = 0; ActiveEntry *entry = cli_active_at(i); i++)
    if (entry->fin_deadline != 0) return true;
  return false;
}

int FakeClock::seam_wait(int nfds, fd_set *readable, struct timeval *timeout) {
  FakeClock &clock = *installed;
  long long asked =
      timeout ? static_cast<long long>(timeout->tv_sec) * 1000000 + timeout->tv_usec : -1;
  clock.waits_.push_back(asked);
  if (clock.before_wait) clock.before_wait();
  long long real_us = static_cast<long long>(answer_due() ? clock.real_wait_ms_
                                                          : std::min(clock.real_wait_ms_, 5)) *
                      1000;
  if (asked >= 0 && asked < real_us) real_us = asked;
  timeval real{static_cast<time_t>(real_us / 1000000), static_cast<suseconds_t>(real_us % 1000000)};
  int ready = select(nfds, readable, nullptr, nullptr, &real);
  clock.received_ = ready != 0;
  if (ready != 0) return ready;
  // Nothing to read: the time the engine asked for passes at once. A wait
  // without a limit moves the clock by a second, so a test that waits for
  // nothing cannot hang.
  clock.now_us_ += asked >= 0 ? asked : 1000000;
  return 0;
}

void record_decoded(ResponseRecord *record, int user) {
  Seen one;
  one.kind = record->kind;
  one.code = record->kind == QN_STATUS_CODE ? record->status.code : record->code;
  if (record->text) one.text = record->text;
  one.user = user;
  one.at = installed ? installed->now() : 0;
  seen.push_back(one);
}

void record_raw(ActiveEntry *entry) {
  Seen one;
  one.raw = true;
  one.null = entry == nullptr;
  if (entry) {
    one.command = entry->command;
    one.subcommand = entry->subcommand;
    one.flags = entry->flags;
    if (entry->blocks && entry->blocks->length)
      one.data.assign(entry->blocks->data, entry->blocks->data + entry->blocks->length);
  }
  one.at = installed ? installed->now() : 0;
  seen.push_back(one);
}

Bytes counting(size_t n) {
  Bytes out(n);
  for (size_t i = 0; i < n; i++) out[i] = static_cast<uint8_t>(i);
  return out;
}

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
    ADD_FAILURE() << "cannot bind " << address;
    return;
  }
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
  qn_serv_addr = server.address();
}

EngineTest::~EngineTest() {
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
  time_t until = clock.now() + seconds;
  while (clock.now() < until) qn_select(-1, 0, 0);
}

}  // namespace enginetest
