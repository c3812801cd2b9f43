/*
 * Plays the scripted port: port_ready hands out the answers in order and port_wait notes its pause
 * and returns at once.
 */
#include "Programs/Transports/parfeed/tests/fake_port.h"

#include <cerrno>

FakePort fake_port;

PortState port_ready(int) {
  // With an empty script, size() - 1 wraps to a huge index and at() throws.
  std::size_t i =
      fake_port.asked < fake_port.answers.size() ? fake_port.asked : fake_port.answers.size() - 1;
  ++fake_port.asked;
  PortState answer = fake_port.answers.at(i);
  if (answer == PortState::unsupported) errno = fake_port.error;
  return answer;
}

void port_wait(unsigned seconds) { fake_port.pauses.push_back(seconds); }
