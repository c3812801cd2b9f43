// The count line in the right part of the main window's action bar: how far
// the loading of printers and statuses has come (receiving, sorting,
// enumerating the rows, the total). setPrinterCount is the core's Motif
// service (core/motif_services.h); the texts are computed apart from the
// labels so that they can be checked without a display.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

// The modes of setPrinterCount.
enum CountLineMode : int {
  kCountFirst = 0,  // counting, one printer at a time
  kCountBlock = 1,  // counting, blocks of 51 printers
  kCountStart = 2,  // counting starts
  kCountTotal = 3,  // the number of printers
  kCountReceiving = 4,
  kCountSorting = 5,
  kCountZero = 10,  // the loading ended with at most one entry
};

// The texts of the line for k and mode with n printers, left to right as
// the labels show them: mode 10 and 3 one text, 5 one, 4 three (receiving,
// k, "of n printers..."), the counting modes five (enumerating, the count,
// "of n(", the percentage, "% done)...").
std::vector<std::string> countLineTexts(int k, int mode, int n);

#ifdef QUORLIN_TEST_SEAMS
// Every call of setPrinterCount is also handed to recorder; null stops it.
void setCountLineRecorder(void (*recorder)(int k, int mode));
// Forgets the labels (destroying them) and the font, as at start.
void resetCountLine();
// The count line's label of that name ("zeroLabel", "statusLab1", ...), null
// when it does not exist now.
Widget countLineLabel(const std::string &name);
#endif
