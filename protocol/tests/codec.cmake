# The wire codec, the tag table and the tag variables.
quorlin_gtest(protocol_codec_test
  SOURCES codec_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook)
