// A character front end (and, in the display test, Motif services) that
// records the name of every function the core calls, in order.
#pragma once

#include <string>
#include <vector>

#include "Programs/quorlin/core/char_front_end.h"

namespace testsupport {

std::vector<std::string> &recordedCalls();
// The recorded names joined by ",", and the record cleared.
std::string takeCalls();
// Every member records its name.
CharFrontEnd recordingFrontEnd();

}  // namespace testsupport
