# Replies to adapter variable requests.
quorlin_fuzzer(fuzz_adapter_reply
  SOURCES adapter_reply_fuzzer.cpp
  LIBS quorlin_protocol quorlin_stderr_hook
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/adapter_reply_seeds)
