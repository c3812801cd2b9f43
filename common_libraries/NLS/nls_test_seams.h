// What the tests may see of the catalogue's inner state; test builds only.
#pragma once

#ifdef QUORLIN_TEST_SEAMS
// How many times this process has handed a catalogue file to catopen.
int nlsCatopenCalls();
#endif
