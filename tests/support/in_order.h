// An in-order text matcher: the parts of a message that must appear, each
// after the one before, with whatever text between them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Success when every part occurs in text after the end of the part before it
// (the first anywhere); else a failure naming the first part not found in
// its place, and the text.
::testing::AssertionResult in_order(const std::string &text, const std::vector<std::string> &parts);

}  // namespace testsupport
