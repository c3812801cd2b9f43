# The tag definition stream and tag-variable lists the server sends.
quorlin_fuzzer(fuzz_tag_stream
  SOURCES tag_stream_fuzzer.cpp
  LIBS quorlin_protocol quorlin_stderr_hook
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/tag_stream_seeds)
quorlin_fuzzer(fuzz_tag_vars
  SOURCES tag_vars_fuzzer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/../tests/all_types_stream.cpp
  LIBS quorlin_protocol quorlin_stderr_hook
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/tag_vars_seeds)
