// A scripted parallel port for the writer's tests: the answers of the ready
// test in order, and a record of the pauses asked for instead of sleeping.
#pragma once

#include <cstddef>
#include <vector>

#include "Programs/Transports/parfeed/parallel_port.h"

struct FakePort {
  std::vector<PortState> answers;  // the last one repeats
  int error = 0;                   // errno with an unsupported answer
  std::size_t asked = 0;
  std::vector<unsigned> pauses;
};

extern FakePort fake_port;
