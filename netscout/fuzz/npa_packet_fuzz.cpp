// read_npa_packet over arbitrary datagrams, while commands and persistent
// sessions wait on the device the datagrams claim to come from. Input: a
// sequence of datagrams, each a 2-byte big-endian length and its bytes; a
// length's top bit also moves the clock on by 7 s before the datagram.
#include <cstdio>

#include "netscout/clock.h"
#include "netscout/npa_engine.h"
#include "netscout/tests/npa_fakes.h"
#include "netscout/trace.h"

namespace {

using namespace netscout;

NpaEngine *current = nullptr;
int resends_left = 0;

// A finished reply sends the next command, as the probe does.
void again(NpaSession &session) {
  (void)session.data();
  if (resends_left-- > 0) {
    const std::uint8_t data[] = {0x00, 0x06, 0x0C};
    current->send(npatest::address("127.0.0.2", 9300), 0x29, 1, 0xE0, 0xD7, data, 1, again,
                  nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *input, std::size_t size) {
  static std::FILE *sink = std::fopen("/dev/null", "w");
  set_trace(kTraceNpaPackets | kTraceNpaSteps, sink);
  ManualClock clock;
  const ScopedClock installed(clock);
  npatest::FakeNetwork network;
  NpaEngine engine(NpaHooks{});
  engine.attach(std::make_unique<npatest::FakeSocket>(network));
  current = &engine;
  resends_left = 4;

  const sockaddr_in device = npatest::address("127.0.0.2", 9300);
  const std::uint8_t data[] = {0x00, 0x06, 0x15};
  engine.send(device, 0x29, 1, 0xE0, 0xD7, data, 1, again, nullptr);
  engine.send(device, 0x29, npa_session::any_subcommand | npa_session::port_byte_zero, 0xE0, 0xD7,
              data, 1, again, nullptr);
  engine.get(device, 0x29, npa_session::persistent | npa_session::unassembled, 0xE0, 0x03, 0, again,
             nullptr);
  engine.get(device, 0x29, npa_session::persistent, 0xFF, 0x01, 1, again, nullptr);
  engine.get(device, 0x29, npa_session::persistent | npa_session::any_subcommand, 0xF0, 0xE1, 0,
             again, nullptr);

  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::size_t header = std::size_t{input[at]} << 8 | input[at + 1];
    at += 2;
    const std::size_t length = std::min(header & 0x7FFF, size - at);
    if (header & 0x8000) {
      clock.advance(7 * kMicrosPerSecond);
      engine.timeout_replies();
    }
    network.incoming.push_back({{input + at, input + at + length}, device});
    engine.read_packet();
    at += length;
  }
  clock.advance(40 * kMicrosPerSecond);
  engine.timeout_replies();
  current = nullptr;
  return 0;
}
