# The status blocks the server sends, as the trace decodes them.
quorlin_fuzzer(fuzz_trace_status
  SOURCES trace_status_fuzzer.cpp
  LIBS quorlin_protocol quorlin_stderr_hook
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/trace_status_seeds)
