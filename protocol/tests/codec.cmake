# The wire codec, the tag table and the tag variables.
quorlin_gtest(protocol_codec_test
  SOURCES codec_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook)
quorlin_gtest(protocol_tag_table_test
  SOURCES tag_stream_test.cpp tag_fixture.cpp all_types_stream.cpp
  LIBS quorlin_protocol quorlin_stderr_hook)
quorlin_gtest(protocol_tag_vars_test
  SOURCES tag_vars_test.cpp tag_checks_test.cpp tag_fixture.cpp all_types_stream.cpp
  LIBS quorlin_protocol quorlin_stderr_hook)
