# Complete server replies of every kind, through the decoders to a callback
# that reads everything it is handed.
quorlin_fuzzer(fuzz_process_response
  SOURCES response_fuzzer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/../tests/all_types_stream.cpp
  LIBS quorlin_protocol quorlin_stderr_hook quorlin_empty_timeout_hook
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/response_seeds)
