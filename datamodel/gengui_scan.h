// Reading the numbers and words of one .def string, the way "%d" and "%s"
// read them, but refusing what does not fit an int instead of wrapping.
#pragma once

#include <string>

// Reads count decimal ints (blanks before each) from p into out and moves p
// behind the last; false when one is missing or out of range.
bool scanInts(const char *&p, int *out, int count);
// Reads one run of non-blanks from p and moves p behind it; false when only
// blanks are left.
bool scanWord(const char *&p, std::string &word);
// Moves p past blanks.
const char *skipBlanks(const char *p);
