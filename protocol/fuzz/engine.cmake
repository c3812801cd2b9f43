# Datagrams from the server, through the engine's receive path to the
# callbacks (needs the test seams for its clock and tables).
if(QUORLIN_TEST_SEAMS)
  quorlin_fuzzer(fuzz_engine_receive
    SOURCES engine_receive_fuzzer.cpp
    LIBS quorlin_protocol quorlin_stderr_hook quorlin_empty_timeout_hook
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/engine_receive_seeds)
endif()
