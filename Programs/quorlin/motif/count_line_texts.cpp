/*
 * Builds the texts of the count line from translated messages and padded numbers, without touching
 * a widget. countLineTexts picks the pieces by mode, and the helpers format them.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/count_line.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// Counts take a fourth digit from this many printers on.
constexpr int kWideCounts = 1000;
// Below this many printers the rows are counted one by one.
constexpr int kSparseFrom = 175;
constexpr int kBlock = 51;

// The width follows n, not value, so the text keeps its width while counting: 7 of 300 takes three
// places, 7 of 1200 takes four.
std::string number(int value, int n) {
  char text[16];
  std::snprintf(text, sizeof text, n >= kWideCounts ? "%4d" : "%3d", value);
  return text;
}

std::string total(int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%4d", n);
  return NLSTextString(msg::QNStatusLineTotal_2593) + " " + text;
}

// k counts from zero: k 49 of 200 gives 100 * 50 / 200 = 25. With no printers the result is 100.
std::string percentage(int k, int n) {
  int percent = 100;
  if (n > 0) percent = std::min(100, 100 * (k + 1) / n);
  char text[16];
  std::snprintf(text, sizeof text, "%3d", percent);
  return text;
}

// k is the zero-based first row of a block. With n 200, k 51 gives 52 to 102, and k 153 gives 154
// to 200, cut off at n.
std::string count(int k, int n) {
  if (n < kSparseFrom) return number(std::min(k + 1, n), n);
  return number(k + 1, n) + " " + NLSTextString(msg::QNStatusLineto_2591) + " " +
         number(std::min(k + kBlock, n), n);
}

}  // namespace

std::vector<std::string> countLineTexts(int k, int mode, int n) {
  switch (mode) {
    case kCountZero:
      return {total(0)};
    case kCountTotal:
      return {total(n)};
    case kCountSorting:
      return {NLSTextString(msg::QNStatusLineSorting_2596)};
    case kCountReceiving:
      return {NLSTextString(msg::QNStatusLineReceiving_2597), number(k, n),
              NLSTextString(msg::QNStatusLineof_2592) + " " + number(n, n) + " " +
                  NLSTextString(msg::QNStatusLinePrinters_2598)};
    default:
      return {NLSTextString(msg::QNStatusLineCreating_2594), count(k, n),
              NLSTextString(msg::QNStatusLineof_2592) + " " + number(n, n) + "(", percentage(k, n),
              "% " + NLSTextString(msg::QNStatusLineDone_2595) + ")..."};
  }
}
