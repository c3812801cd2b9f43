# The protocol trace: switch, line formats, name tables, status decoder.
quorlin_gtest(protocol_trace_test
  SOURCES trace_format_test.cpp trace_status_test.cpp tag_fixture.cpp all_types_stream.cpp
  LIBS quorlin_protocol quorlin_stderr_hook)
