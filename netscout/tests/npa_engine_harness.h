// An NPA engine on a clock moved by hand and a fake socket, with every
// callback and hook call recorded, and the select loop a program runs around
// it. Times are seconds since the harness was made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netscout/npa_engine.h"
#include "netscout/tests/npa_fakes.h"
#include "netscout/tests/npa_select_step.h"
#include "protocol/npa/tests/npa_replies.h"

namespace npatest {

struct CallbackCall {
  std::uint8_t status = 0;
  std::vector<std::uint8_t> data;
  std::vector<std::uint16_t> seqs;
  void *context = nullptr;
  double at = 0;
};

struct HookCall {
  std::string hook;
  double at = 0;
};

inline constexpr const char *kDevice = "127.0.0.2";

class EngineHarness : public ::testing::Test {
 public:
  EngineHarness() : engine(netscout::NpaHooks{record_down, record_refresh}) {
    current = this;
    engine.attach(std::make_unique<FakeSocket>(network));
  }
  ~EngineHarness() override { current = nullptr; }

  static void record(netscout::NpaSession &session) {
    CallbackCall call;
    call.status = session.status;
    auto data = session.data();
    call.data.assign(data.begin(), data.end());
    for (const auto &block : session.blocks) call.seqs.push_back(block.seq);
    call.context = session.context;
    call.at = current->seconds();
    current->calls.push_back(std::move(call));
  }
  static void record_down(const sockaddr_in &) {
    current->hooks.push_back({"mk_down_printer", current->seconds()});
  }
  static void record_refresh(const sockaddr_in &) {
    current->hooks.push_back({"refresh_a_printer", current->seconds()});
  }

  // The probe's command: E0/D7 to the device, port byte 0x29, reply type 1.
  void send(std::vector<std::uint8_t> data = {0x00, 0x06, 0x15}, std::uint8_t flags = 1,
            netscout::NpaCallback callback = record, std::uint8_t command = 0xE0,
            std::uint8_t subcommand = 0xD7, int reply_type = 1) {
    engine.send(address(kDevice, 9300), 0x29, flags, command, subcommand, data, reply_type,
                callback, nullptr);
  }

  void deliver(const Reply &reply, const char *from = kDevice, std::uint16_t port = 9300) {
    deliver_raw(datagram(reply), from, port);
  }
  void deliver_raw(std::vector<std::uint8_t> bytes, const char *from = kDevice,
                   std::uint16_t port = 9300) {
    network.incoming.push_back({std::move(bytes), address(from, port)});
    engine.read_packet();
  }

  // What a program's select loop does for that long: wait until the
  // engine's nearest deadline (or the end), then let the engine scan.
  void run_for(double seconds) {
    const netscout::Micros end =
        clock.now() + static_cast<netscout::Micros>(seconds * netscout::kMicrosPerSecond);
    for (;;) {
      const SelectInfo info = select_info();
      const netscout::Micros wait =
          info.timeout.tv_sec * netscout::kMicrosPerSecond + info.timeout.tv_usec;
      if (info.block || clock.now() + wait >= end) {
        clock.set(end);
        engine.timeout_replies();
        return;
      }
      clock.advance(wait);
    }
  }

  double seconds() { return static_cast<double>(clock.now() - start) / netscout::kMicrosPerSecond; }

  SelectInfo select_info(int block = 1) {
    SelectInfo info;
    info.block = block;
    engine.select_info(info.nfds, info.readset, info.timeout, info.block);
    return info;
  }

  std::vector<SentDatagram> commands() const { return sent_to(9300); }
  std::vector<SentDatagram> acks() const { return sent_to(9301); }
  std::vector<SentDatagram> sent_to(std::uint16_t port) const {
    std::vector<SentDatagram> out;
    for (SentDatagram d : network.sent) {
      d.at -= static_cast<double>(start) / netscout::kMicrosPerSecond;
      if (ntohs(d.to.sin_port) == port) out.push_back(d);
    }
    return out;
  }
  // The packet id of the n-th command sent.
  std::uint32_t packet_id(std::size_t n) const {
    const std::vector<std::uint8_t> b = commands().at(n).bytes;
    return std::uint32_t{b[3]} << 24 | b[4] << 16 | b[5] << 8 | b[6];
  }

  static inline EngineHarness *current = nullptr;
  netscout::ManualClock clock;
  netscout::ScopedClock installed{clock};
  const netscout::Micros start = clock.now();
  FakeNetwork network;
  netscout::NpaEngine engine;
  std::vector<CallbackCall> calls;
  std::vector<HookCall> hooks;
};

}  // namespace npatest
