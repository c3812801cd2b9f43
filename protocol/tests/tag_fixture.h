// Test fixtures of the tag table and the trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "protocol/tests/all_types_stream.h"

namespace fixture {

// Loads all_types_stream() before each test and empties the table after it.
class TagTable : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Sends the trace into a memory buffer for one test.
class TraceCapture {
 public:
  explicit TraceCapture(int mask);
  ~TraceCapture();
  std::string text();

 private:
  char *buffer_ = nullptr;
  size_t size_ = 0;
  int saved_debug_;
  FILE *saved_file_;
};

}  // namespace fixture
