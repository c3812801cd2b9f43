/*
 * Loads the global tag table before a test and empties it afterwards, and points the global trace
 * mask and file at a memory buffer for as long as a TraceCapture lives.
 */
#include "protocol/tests/tag_fixture.h"

#include "protocol/tests/all_types_stream.h"

#include <cstdlib>

#include "common_libraries/trace/trace_switch.h"
#include "protocol/tag_table.h"

namespace fixture {

using namespace wire;

void TagTable::SetUp() {
  const Bytes stream = all_types_stream();
  ASSERT_EQ(convert_ds_to_tag_table_array(stream.data(), stream.size()), 0);
  ASSERT_EQ(no_of_tags, kCount);
}

void TagTable::TearDown() {
  const unsigned char empty[] = {0, 0};
  convert_ds_to_tag_table_array(empty, sizeof empty);
}

TraceCapture::TraceCapture(int mask) : saved_debug_(debug), saved_file_(debug_file) {
  debug = mask;
  debug_file = open_memstream(&buffer_, &size_);
}

TraceCapture::~TraceCapture() {
  // The stream must be closed before its buffer is freed, because closing still writes to it.
  fclose(debug_file);
  free(buffer_);
  debug = saved_debug_;
  debug_file = saved_file_;
}

std::string TraceCapture::text() {
  // open_memstream brings buffer_ and size_ up to date at a flush or close.
  fflush(debug_file);
  return std::string(buffer_, size_);
}

}  // namespace fixture
