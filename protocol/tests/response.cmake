# Decoding of complete responses from byte fixtures.
quorlin_gtest(protocol_response_test
  SOURCES response_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook quorlin_empty_timeout_hook)
