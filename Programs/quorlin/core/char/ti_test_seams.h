// What the tests may change in the terminal layer; test builds only.
#pragma once

#ifdef QUORLIN_TEST_SEAMS
#include <string>

// While buffer is set, everything the layer writes is appended to it instead
// of going to standard output; null restores standard output.
void tiCaptureOutput(std::string *buffer);
#endif
