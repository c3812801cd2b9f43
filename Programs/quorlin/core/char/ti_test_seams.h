// What the tests may change in the terminal layer; test builds only.
#pragma once

#ifdef QUORLIN_TEST_SEAMS
#include <string>

// While buffer is set, everything the layer writes is appended to it instead
// of going to standard output; null restores standard output.
void tiCaptureOutput(std::string *buffer);
// While keys is set, tiReadKey takes its bytes from it (-1 once they are
// used up) and the switch to raw mode reports erase as the terminal's erase
// character; null restores standard input.
void tiFeedKeys(const std::string *keys, int erase);
#endif
