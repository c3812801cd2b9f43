// A Find Printer dialog whose state cannot be made ends the client with a
// failure status after its line on standard output, before any widget is
// made: no display is needed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "Programs/quorlin/motif/find_printer.h"

namespace {

TEST(FindPrinterMemoryDeathTest, AStateThatCannotBeMadeEndsTheClientWithAFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        failFindPrinterStates(true);
        // The line goes to standard output, which the death test does not
        // read: it is sent where the test looks.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        PrinterSearchCallback(nullptr);
      },
      testing::ExitedWithCode(255),
      "Cannot allocate memory in PrinterSearchCallback function\\.\n");
}

}  // namespace
