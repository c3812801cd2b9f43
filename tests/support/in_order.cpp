/*
 * Searches for each part from the end of the previous match, so matches cannot overlap: "ab" then
 * "b" fails on "ab". An empty list of parts succeeds.
 */
#include "tests/support/in_order.h"

namespace testsupport {

::testing::AssertionResult in_order(const std::string &text,
                                    const std::vector<std::string> &parts) {
  size_t at = 0;
  for (const std::string &part : parts) {
    const size_t found = text.find(part, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure()
             << "\"" << part << "\" is missing after offset " << at << " of:\n"
             << text;
    at = found + part.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
